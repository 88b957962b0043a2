#pragma once

// The box that says the settings file could not be written, for every command that writes it.
void ShowSettingsNotSaved();
