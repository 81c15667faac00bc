#include "masterdata/partnerregister.h"
