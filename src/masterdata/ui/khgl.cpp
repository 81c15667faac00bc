#include "masterdata/ui/khgl.h"


