// For tests and fuzzers: LoadString parses the string table once, on first
// use, so a test that installs another table has to say so.
#pragma once

namespace platform::user {

// Forgets the parsed table; the next LoadString parses the installed
// string-table resource afresh.
void ForgetStringTableForTesting();

}  // namespace platform::user
