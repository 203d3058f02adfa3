/*
 * Scales display time with text length: "ab", CR LF, "c" counts 5, giving 250 ms.
 */
#include "ui/hint_rules.h"

int HintHideTimeout(const QString& hint) {
  int characters = 0;
  for (qsizetype i = 0; i < hint.size(); ++i) {
    if (hint[i] == u'\r' && i + 1 < hint.size() && hint[i + 1] == u'\n') ++i;
    characters += (hint[i] == u'\r' || hint[i] == u'\n') ? 2 : 1;
  }
  return 50 * characters;
}
