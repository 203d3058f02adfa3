// The README is what a brewer or a developer reads first: it must not fall behind the tree.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

using namespace Qt::StringLiterals;

TEST(Readme, NamesEveryFuzzTarget) {
  QFile readme(QStringLiteral(ZYMATRON_SOURCE_DIR "/README.md"));
  ASSERT_TRUE(readme.open(QIODevice::ReadOnly));
  const QString text = QString::fromUtf8(readme.readAll());
  const QDir fuzz(QStringLiteral(ZYMATRON_SOURCE_DIR "/tests/fuzz"));
  const QStringList sources = fuzz.entryList({u"fuzz_*.cpp"_s}, QDir::Files);
  ASSERT_FALSE(sources.isEmpty());
  for (QString target : sources) {
    target = target.mid(5).chopped(4);
    if (target == u"support"_s) continue;
    EXPECT_TRUE(text.contains(u'`' + target + u'`')) << target.toStdString();
  }
}
