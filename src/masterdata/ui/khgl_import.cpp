#include "masterdata/ui/khgl_import.h"


