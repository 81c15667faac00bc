#include "documents/ui/ghsgl_import.h"


