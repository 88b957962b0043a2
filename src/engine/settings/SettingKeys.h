#pragma once

#include <optional>
#include <vector>

#include <wx/string.h>

struct Settings;

// Who puts a key into the settings file.
enum class SettingSource
{
    Window,        // File, Save Settings writes it from the window's controls
    Menu,          // a menu stores it at once: the Language menu, File, Character set
    Hand,          // set by hand only: Save Settings writes it back as it was, never adds it
};

// Whether a text's environment references ("$HOME") are expanded as it is read.
enum class SettingText
{
    Expanded,
    Literal,  // "$" anchors a regular expression and "%" marks a format's placeholder
};

// Puts a key's text into the record; false, the record untouched, when the text is no value
// the key may hold.
using SettingParser = bool (*)(const wxString& text, Settings& settings);

// One key of Telvio.conf: what the reader reads, and what the manual pages, the help page, the
// example configuration and a refusal say about it.
struct SettingKey
{
    const char* name;          // as in the file; "feedskip" stands for "feedskipN" too
    const char* values;        // what it may hold, worded to follow "must be"
    const char* defaultValue;  // what stands without the key, as the file would hold it
    SettingSource source;
    bool service;              // telviod reads it too
    const char* help;          // what it does: sentences, for the manual and the help page
    SettingText text;
    SettingParser parse;       // null for the numbered keys, which the reader takes as a whole
    // What the example configurations set, where that differs from the default because a
    // file without the key keeps an older meaning (charset: a new installation's choice).
    const char* exampleValue = nullptr;
};

// Every key, in the order the reader reads them and the documentation lists them.
const std::vector<SettingKey>& SettingKeys();

// The key of that name; "feedskip2" finds "feedskip", "message2days" "messageNdays". Null for a name the program does not read.
const SettingKey* FindSettingKey(const wxString& name);

// 1/0, true/false, yes/no, on/off in any case; nothing for any other text.
std::optional<bool> ParseSettingBoolean(const wxString& text);

// Whether the name is one of the numbered skip keys: "feedskip", "feedskip1", "feedskip22".
bool IsFeedSkipKey(const wxString& name);

// A key of a numbered message: "message3" (suffix "") or "message3days" (suffix "days").
struct MessageKey
{
    int number = 0;  // from 1
    const char* suffix = "";
};

// The message key a name is, if any: a number from 1 (no leading zero) and a known suffix.
std::optional<MessageKey> ParseMessageKey(const wxString& name);
