#pragma once
// Fills a window's own model: Documents::fillModel (documents/choices.h).
#include "documents/choices.h"

using Documents::fillModel;
