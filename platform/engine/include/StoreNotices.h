// What the user is told about the files the program keeps for them (places,
// settings, logins, keys, lists): texts in the user's language that name the
// file as the platform writes its paths, and the notices of damaged files
// found while loading, which the application shows once on screen.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "DString.h"

// A store that would pass its limit refuses the change: this text says so.
DString StoreFullText(const std::string& nativePath, size_t maxBytes);
// A save that failed: the file and the reason.
DString SaveFailureText(const std::string& nativePath, const DString& reason);
// What the user had that could not be kept; the reason, which names the
// file, follows.
enum class TNotKept { kSettings, kChanges, kLogin, kHome, kRecentDestinations };
DString NotKeptText(TNotKept what, const DString& reason);

// Notes that the file at nativePath was found damaged and was kept as
// keptAs (empty when it could not be moved aside). The reason goes to the
// log at once; the notice waits for TakeStoreNotices. Any thread.
void NoteDamagedStore(const std::string& nativePath, const std::string& keptAs, const DString& reason);
// The notices noted since the last call, in the current language; each is
// handed out once.
std::vector<DString> TakeStoreNotices();
