#pragma once

#include <optional>

#include "engine/settings/SettingsDocumentation.h"

// The Spanish help page's words for a key; nothing for a key not yet translated, which the
// build then refuses.
std::optional<SettingKeyWords> SpanishWords(const SettingKey& key);
