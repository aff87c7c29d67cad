// The settings store ("configuration resources"): the debugger's one
// name-to-text table of options, read from and written to pvn.ini (one
// "name: value" a line, '!' lines are comments). Values are always text;
// integer and boolean access convert. Names may hold anything but ':'.
#pragma once

#include <string>
#include <vector>

// Creates the empty store (131 buckets); any earlier store is dropped.
void InitResStore();

// Defines or redefines a setting. A null value does nothing. Returns the
// stored value, or null when nothing changed. A name with ':' is the user
// error "Can't define Resource: Name contains a colon".
const char* DefineRes(const char* name, const char* value);
const char* DefineResInt(const char* name, int value);
const char* DefineResBool(const char* name, bool flag);

// Defines a setting for this run only: the settings file keeps the value
// it had before (or keeps lacking the setting), unless the setting is
// changed again later. Does not mark the store changed.
void DefineResForRun(const char* name, const char* value);

// The value, or "" when undefined; valid until the setting changes.
const char* GetRes(const char* name);
// The value read as a decimal integer; 0 when undefined or not a number.
int GetResInt(const char* name);
// True only for "TRUE" and "true".
bool GetResBool(const char* name);
// True when the setting is defined with a non-empty value.
bool HasRes(const char* name);

// Removes one setting ("Unknown Res '%s'" when absent) or all of them.
void UndefRes(const char* name);
void ClearRes();

// Adds the settings of pvn.ini (start-up directory, else the support-file
// directory); a missing file is silent. Clears the changed flag.
void ReadResFile();
// Writes pvn.ini into the start-up directory when something changed,
// newest setting first; failure is fatal.
void WriteResFile();
bool IsResDirty();

// Every setting in file order (newest first), for tests and listings.
struct ResPair {
  std::string name, value;
};
std::vector<ResPair> ListRes();
