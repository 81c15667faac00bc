#include "masterdata/ui/ghsgl.h"


