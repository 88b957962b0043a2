#pragma once

#include "encoder/SendOutcome.h"

// Why a send failed, in words, untranslated (the system log keeps them so; the window passes
// them through wxGetTranslation). Empty for an outcome that is not a failure.
const char* DescribeSendFailure(SendOutcome outcome);
