#include "documents/ui/khgl_import.h"


