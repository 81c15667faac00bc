#include "masterdata/ui/ghsgl_import.h"


