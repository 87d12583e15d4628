/*
 * Prints the game's tables of globals and stored keys as tab-separated text, a header line first
 * and then one row an entry; a global's start value is read from its variable at the moment of the
 * call.
 */
#include "reference.h"

#include <sstream>

#include "app/GlobalsTable.h"
#include "app/StoredKeys.h"
#include "runner.h"

namespace playtest {

std::string listGlobals() {
  std::ostringstream out;
  out << "NAME\tTYPE\tSTART\tMEANING\n";
  for (const GlobalEntry& entry : globalsTable()) {
    out << entry.name << '\t' << globalTypeName(entry) << '\t' << formatValue(readGlobal(entry))
        << '\t' << entry.meaning << '\n';
  }
  return out.str();
}

std::string listKeys() {
  std::ostringstream out;
  out << "KEY\tTYPE\tWRITTEN AT LAUNCH\tVALUE\tMEANING\n";
  for (const StoredKeyInfo& key : storedKeys()) {
    out << key.key << '\t' << key.type << '\t' << key.writtenAtLaunch << '\t'
        << (key.launchValue.empty() ? "-" : key.launchValue) << '\t' << key.meaning << '\n';
  }
  return out.str();
}

}  // namespace playtest
