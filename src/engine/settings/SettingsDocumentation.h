#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/settings/SettingKeys.h"

// What a document says about a key in its language: what it may hold and what it does.
struct SettingKeyWords
{
    std::string values;
    std::string help;
};

// A key's words in English, as the table has them.
SettingKeyWords EnglishWords(const SettingKey& key);

// The keys the service reads (SettingKey::service), in the table's order.
std::vector<SettingKey> ServiceSettingKeys();

// A manual page's list of keys in roff (man macros): a tagged paragraph per key with what it
// does, its values and its default. Grouped by who writes the key (Save Settings, a menu, the
// hand) when grouped; else one list.
std::string FormatManualSettings(const std::vector<SettingKey>& keys, bool grouped);

// The rows of the help page's table of keys (key, values, default, what it does), in HTML,
// in the language that words gives.
std::string FormatSettingsHelpRows(const std::vector<SettingKey>& keys,
                                   const std::function<SettingKeyWords(const SettingKey&)>& words);

// A configuration file: heading's lines, then for each key its help and values as comments and
// the key with its default, commented out; a key with an example value is set to it below.
std::string FormatExampleConfiguration(const std::vector<SettingKey>& keys,
                                       const std::string& heading);
