#pragma once
// Opening stock posts on the books; it lives with the documents.
#include "documents/openingstock.h"
