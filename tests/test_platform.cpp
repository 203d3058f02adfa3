// The window-library semantics the program relies on: timers, dialogs, the error box,
// and the controls' handler rules.
#include <gtest/gtest.h>
#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QImage>
#include <QTemporaryDir>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "kettle.h"
#include "form2.h"
#include "platform/application.h"
#include "platform/dispatch.h"
#include "platform/errors.h"
#include "platform/folder_lock.h"

namespace {

// Timers and dialogs run on virtual time here: nothing waits for real, and the clock moves only
// through advance() or while a scripted dialog is open. The member order matters. The scheduler
// refers to the clock and the dialogs to the scheduler, and services, declared after all three, is
// destroyed before them, so the application lets go of them while they still exist.
struct Timers : ::testing::Test {
  // The count is cast to an unsigned type, so a negative duration would turn into a huge step
  // forward.
  void advance(std::chrono::milliseconds ms) { scheduler.Advance(static_cast<uint64_t>(ms.count())); }
  VirtualClock clock;
  Scheduler scheduler{clock};
  ScriptedDialogs dialogs{scheduler};
  ApplicationScope services{TimerServices(clock, scheduler, dialogs)};
  std::vector<QString> fired;
  // The default handler writes to this fixture's fired list, so a timer must not outlive the
  // fixture; the tests keep theirs in local variables. Tests that need another handler replace
  // OnTimer afterwards.
  std::unique_ptr<TTimer> Make(const char* name, unsigned interval, bool enabled = true) {
    auto t = std::make_unique<TTimer>(scheduler, QString::fromLatin1(name), interval, enabled);
    t->OnTimer = [this, n = QString::fromLatin1(name)] { fired.push_back(n); };
    return t;
  }
};

TEST_F(Timers, FirePeriodicallyAndNotBeforeTheirInterval) {
  auto t = Make("a", 1000);
  advance(999ms);
  EXPECT_TRUE(fired.empty());
  advance(1ms);
  EXPECT_EQ(fired.size(), 1u);
  advance(3000ms);
  EXPECT_EQ(fired.size(), 4u);
}

TEST_F(Timers, SettingTheSameValueChangesNothingButANewIntervalRestarts) {
  auto t = Make("a", 1000);
  // Setting the same values at 600 leaves the first firing at 1000. The new interval set at 1600
  // moves the next one to 3600; had the old period gone on, a second firing at 2000 would show up
  // in the check at 3599.
  advance(600ms);
  t->SetInterval(1000);
  t->SetEnabled(true);
  advance(400ms);
  EXPECT_EQ(fired.size(), 1u) << "the running period must not restart";
  advance(600ms);
  t->SetInterval(2000);  // new interval: the period starts anew from now
  advance(1999ms);
  EXPECT_EQ(fired.size(), 1u);
  advance(1ms);
  EXPECT_EQ(fired.size(), 2u);
}

TEST_F(Timers, DisabledOrZeroIntervalNeverFires) {
  auto off = Make("off", 1000, false);
  // This timer is enabled, yet an interval of 0 keeps it silent, also during the last second, when
  // the other one fires. That one counts its 1000 ms from the moment it is enabled, not from its
  // creation.
  auto zero = Make("zero", 0);
  advance(10000ms);
  EXPECT_TRUE(fired.empty());
  off->SetEnabled(true);
  advance(1000ms);
  EXPECT_EQ(fired, std::vector<QString>{"off"});
}

TEST_F(Timers, TiesFireInTheOrderTheyWereArmed) {
  // Created in the opposite order to the arming below, so that creation order cannot pass for
  // arming order. The second round at 2000 shows that the order survives the rearming after each
  // firing.
  auto b = Make("b", 1000, false);
  auto a = Make("a", 1000, false);
  a->SetEnabled(true);
  b->SetEnabled(true);
  advance(2000ms);
  EXPECT_EQ(fired, (std::vector<QString>{"a", "b", "a", "b"}));
}

TEST_F(Timers, NotReenteredWhileTheirHandlerHasADialogOpen) {
  auto poll = Make("poll", 1000);
  auto other = Make("other", 1000);
  int pollRuns = 0;
  poll->OnTimer = [&] {
    ++pollRuns;
    if (pollRuns == 1) {
      // The answer is queued first because MessageDlgPos returns only when the dialog is closed.
      dialogs.Answer(mrOk, 5000ms);  // open for five seconds of virtual time
      MessageDlgPos(QStringLiteral("?"), mtInformation, {mbOK}, 0, 0);
    }
  };
  // The call starts at 0 but ends with the clock near 6000: poll opens its dialog at 1000 and
  // stays in its handler for 5000 ms. Meanwhile the other timer fires at 1000, 2000 and so on up
  // to 6000, six times.
  advance(1000ms);
  EXPECT_EQ(pollRuns, 1);
  EXPECT_EQ(std::count(fired.begin(), fired.end(), QStringLiteral("other")), 6) << "others keep firing";
  // One more run, not a burst: the periods poll missed behind its own dialog are not made up.
  advance(1000ms);
  EXPECT_EQ(pollRuns, 2);
}

TEST_F(Timers, ATimerMayChangeItselfInItsHandler) {
  auto t = Make("t", 1000);
  t->OnTimer = [&] {
    fired.push_back("t");
    t->SetInterval(t->Interval() == 1000 ? 3000 : 1000);
  };
  // The firing at 1000 sets 3000, so the next comes at 4000 and sets 1000 again. Had the change
  // been ignored, there would be four firings.
  advance(4000ms);
  EXPECT_EQ(fired.size(), 2u);  // at 1000 and 4000
}

TEST_F(Timers, TickCountWrapsAt32Bits) {
  // 0x100 ticks before the 32-bit limit. Adding 0x200 gives 0x100000100, of which 0x100 remains,
  // and the unsigned difference 0x100 - 0xFFFFFF00 still yields 0x200. Elapsed times must
  // therefore be taken as unsigned differences, not by comparing two tick counts.
  clock.SetTickStart(0xFFFFFF00u);
  const uint32_t before = GetTickCount();
  advance(0x200ms);
  EXPECT_EQ(GetTickCount(), 0x100u);
  EXPECT_EQ(static_cast<uint32_t>(GetTickCount() - before), 0x200u);
}

TEST_F(Timers, NowFollowsTheVirtualClock) {
  clock.SetNow(EncodeDateTime(2020, 2, 1, 14, 30, 5, 0));
  advance(60000ms);
  // In this format mm is the month and nn the minute, so the 60 seconds show up in the nn field.
  EXPECT_EQ(FormatDateTime(QStringLiteral("dd.mm.yyyy hh:nn:ss"), Now()), QStringLiteral("01.02.2020 14:31:05"));
}

// Adds nothing to Timers; the separate type only gives the dialog tests a suite name of their own.
struct Dialogs : Timers {};

TEST_F(Dialogs, MessageDialogsFollowTheConventions) {
  struct Case {
    TMsgDlgType type;
    TMsgDlgButtons buttons;
    QString title;
    QStringList captions;
    int enter, esc;
  };
  // The captions come out in a fixed order whatever order the caller lists: the last case names
  // mbAbort first and still gets OK in front. Esc yields No or Cancel where there is such a
  // button, but mbAbort does not count as one, so OK with Abort gives mrOk. Closing the window
  // gives mrCancel even when no Cancel button is shown.
  const std::vector<Case> cases = {
      {mtWarning, {mbOK, mbAbort}, "Warnung", {"OK", "&Abbrechen"}, mrOk, mrOk},
      {mtInformation, {mbOK}, "Informationen", {"OK"}, mrOk, mrOk},
      {mtWarning, {mbYes, mbNo}, "Warnung", {"&Ja", "&Nein"}, mrYes, mrNo},
      {mtInformation, {mbOK, mbCancel}, "Informationen", {"OK", "Abbrechen"}, mrOk, mrCancel},
      {mtWarning,
       {mbAbort, mbOK, mbRetry, mbIgnore},
       "Warnung",
       {"OK", "&Abbrechen", "&Wiederholen", "&Ignorieren"},
       mrOk,
       mrOk},
  };
  for (const Case& c : cases) {
    const DialogRequest r = BuildMessageDlg("x", c.type, c.buttons, 370, 270);
    EXPECT_EQ(r.title, c.title);
    EXPECT_EQ(r.Captions(), c.captions);
    EXPECT_EQ(r.enterResult, c.enter) << c.title.toStdString();
    EXPECT_EQ(r.escResult, c.esc);
    EXPECT_EQ(r.closeResult, mrCancel);
    EXPECT_EQ(r.x, 370);
    EXPECT_EQ(r.y, 270);
  }
}

TEST_F(Dialogs, CallerCaptionsFollowTheStandardOrderAndKeepTheResults) {
  dialogs.Answer(mrAbort);
  // Captions belong to the standard button order, not to the order in the set: mbAbort is listed
  // first, yet "OK" goes to mbOK and "Alarm still" to mbAbort. A caption changes only the text;
  // the button still returns mrAbort.
  EXPECT_EQ(MessageDlgPosButtons("Text", mtInformation, {mbAbort, mbOK}, {"OK", "Alarm still"}, 1, 2), mrAbort);
  const DialogRequest& r = dialogs.shown.back().request;
  EXPECT_EQ(r.Captions(), (QStringList{"OK", "Alarm still"}));
  EXPECT_EQ(r.buttons[1].result, mrAbort);
  EXPECT_EQ(r.enterResult, mrOk);
  EXPECT_EQ(r.escResult, mrOk);

  // With fewer captions than buttons the rest keep their standard text; with more, the surplus is
  // dropped.
  MessageDlgPosButtons("Text", mtInformation, {mbOK, mbAbort}, {"Weiter"}, 1, 2);
  EXPECT_EQ(dialogs.shown.back().request.Captions(), (QStringList{"Weiter", "&Abbrechen"}));
  MessageDlgPosButtons("Text", mtInformation, {mbOK}, {"A", "B", "C"}, 1, 2);
  EXPECT_EQ(dialogs.shown.back().request.Captions(), QStringList{"A"});
}

TEST_F(Dialogs, PlainMessageHasTheApplicationTitleAndNoIcon) {
  ShowMessagePos("Unerlaubte Eingabe!", 370, 270);
  const DialogRequest& r = dialogs.shown.back().request;
  EXPECT_EQ(r.title, "Zymatron");
  EXPECT_EQ(r.icon, DialogIcon::None);
  EXPECT_EQ(r.Captions(), QStringList{"OK"});
}

TEST_F(Dialogs, ErrorBoxAddsAFullStopUnlessTheTextEndsInOne) {
  struct Case {
    QString text, shown;
  };
  // Texts ending in a closing bracket or a hyphen also stay as they are. Both characters sort
  // before '.', while the digits and letters that get a full stop sort after it. An empty text
  // becomes a lone full stop.
  for (const Case& c :
       std::vector<Case>{{"Datei nicht gefunden", "Datei nicht gefunden."},
                         {"Fertig.", "Fertig."},
                         {"Listenindex überschreitet das Maximum (-1)", "Listenindex überschreitet das Maximum (-1)"},
                         {"Wert -", "Wert -"},
                         {"Zahl 5", "Zahl 5."},
                         {"", "."}})
    EXPECT_EQ(ErrorBoxText(c.text), c.shown) << c.text.toStdString();
}

TEST_F(Dialogs, AnErrorLeavingAHandlerIsShownOnceAndTheProgramGoesOn) {
  auto t = Make("t", 1000);
  t->OnTimer = [&] {
    fired.push_back("t");
    throw EConvertError(QStringLiteral("'' ist kein gültiger Gleitkommawert"));
  };
  dialogs.Answer(mrOk, 3000ms);  // the box stays open while the timer ticks on
  // The box opens at 1000, after the handler has been left by the exception, so the timer does not
  // count as still running and fires again at 2000, 3000 and 4000. Those runs throw as well but
  // add no box while the first is open. The next error, at 5000, gets one again.
  advance(1000ms);
  ASSERT_EQ(dialogs.shown.size(), 1u);
  const DialogRequest& r = dialogs.shown[0].request;
  EXPECT_EQ(r.text, "'' ist kein gültiger Gleitkommawert.");
  EXPECT_EQ(r.title, "Zymatron");
  EXPECT_EQ(r.icon, DialogIcon::Error);
  EXPECT_TRUE(r.isErrorBox);
  EXPECT_EQ(fired.size(), 4u) << "the timer kept running while the box was open, without a second box";
  advance(1000ms);
  EXPECT_EQ(dialogs.shown.size(), 2u);
}

TEST_F(Dialogs, ADeferredErrorIsShownAfterTheHandlerWithoutUnwindingIt) {
  bool finished = false;
  Dispatch([&] {
    DeferError(QStringLiteral("Datei x kann nicht geöffnet werden"));
    // DeferError only notes the text and returns; the box appears once Dispatch has finished the
    // handler. Code after the call still runs, unlike after a throw.
    EXPECT_TRUE(dialogs.shown.empty());
    finished = true;
  });
  EXPECT_TRUE(finished);
  ASSERT_EQ(dialogs.shown.size(), 1u);
  EXPECT_EQ(dialogs.shown[0].request.text, "Datei x kann nicht geöffnet werden.");
}

// Two pictures of the form that cannot be read: the second is shown after the first, although
// the timers run on while the first box is open.
TEST_F(Dialogs, DeferredErrorsAreShownOneAfterTheOtherWhileTimersRunUnderTheBox) {
  auto t = Make("t", 1000);
  // Only the first box is given a duration. No advance() is called: its 3000 ms alone move the
  // clock, which makes the three firings counted below.
  dialogs.Answer(mrOk, 3000ms);
  Dispatch([&] {
    DeferError(QStringLiteral("Datei a kann nicht geöffnet werden"));
    DeferError(QStringLiteral("Datei b kann nicht geöffnet werden"));
  });
  EXPECT_EQ(dialogs.Texts(),
            (std::vector<QString>{"Datei a kann nicht geöffnet werden.", "Datei b kann nicht geöffnet werden."}));
  EXPECT_EQ(fired.size(), 3u) << "the timer ran while the first box was open";
}

TEST(Controls, CodeSettersRunNoHandlerUserEntriesDo) {
  QWidget w;
  TEdit e(&w);
  TComboBox c(&w, {"USB", "LPT"}, "USB");
  TCheckBox b(&w);
  int edits = 0, combos = 0, clicks = 0;
  e.OnChange = [&] { ++edits; };
  c.OnChange = [&] { ++combos; };
  b.OnClick = [&] { ++clicks; };
  e.SetText("5");
  c.SetText("LPT");
  EXPECT_EQ(edits + combos, 0);
  EXPECT_EQ(c.Text(), "LPT");
  c.SetText("anything");  // editable: holds any text
  EXPECT_EQ(c.Text(), "anything");
  e.UserType("6");
  c.UserPick("USB");
  EXPECT_EQ(edits, 1);
  EXPECT_EQ(combos, 1);
  // A check box differs from the other controls: SetChecked from code does run OnClick, provided
  // the state changes. It starts unchecked, so this call does nothing, the next one counts as a
  // click, and Click() then toggles it back.
  b.SetChecked(false);
  EXPECT_EQ(clicks, 0) << "no change, no click";
  b.SetChecked(true);
  EXPECT_EQ(clicks, 1);
  b.Click();
  EXPECT_FALSE(b.Checked());
  EXPECT_EQ(clicks, 2);
}

// Characters as a keyboard or an input method delivers them, one key event each.
void TypeInto(QLineEdit* field, const QString& text) {
  for (qsizetype i = 0; i < text.size(); ++i) {
    // A character outside the basic plane, such as 😀, takes two UTF-16 units. Both must go into
    // one event, or the field would receive two halves that are no character by themselves.
    const qsizetype len = text[i].isHighSurrogate() ? 2 : 1;
    QKeyEvent key(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text.mid(i, len));
    QApplication::sendEvent(field, &key);
    i += len - 1;
  }
}

// Whatever a field holds goes into a Windows-1252 file: typed or pasted, it takes only what
// such a file can hold, so what it shows is what is saved; and it takes any length.
TEST(Controls, TextFieldsTakeOnlyWhatTheFilesCanHoldAndAnyLength) {
  QWidget w;
  TEdit e(&w);
  TComboBox c(&w, {"USB"}, "");
  for (QLineEdit* field : {static_cast<QLineEdit*>(&e), c.lineEdit()}) {
    // Typed text is judged one event at a time, so only the snowman, the arrow and the emoji drop
    // out and the spaces around them stay: two before "20", one at the end. The euro sign remains
    // because Windows-1252 has it.
    TypeInto(field, QString::fromUtf8("Würze ☃→ 20 °C € 😀"));
    EXPECT_EQ(field->text(), QString::fromUtf8("Würze  20 °C € "));
    field->insert(QString::fromUtf8(" 2→3"));  // a paste holding such a character is refused whole
    EXPECT_EQ(field->text(), QString::fromUtf8("Würze  20 °C € "));
    field->insert(QString::fromUtf8(" Maischen ÄÖÜß"));
    EXPECT_EQ(field->text(), QString::fromUtf8("Würze  20 °C €  Maischen ÄÖÜß"));
    field->clear();
    // More than the 32767 characters a QLineEdit accepts by default.
    field->insert(QString(40000, u'a'));
    EXPECT_EQ(field->text().size(), 40000);
  }
  EXPECT_EQ(c.Text().size(), 40000);
}

TEST(Controls, GaugeClampsProgress) {
  QWidget w;
  TGauge g(&w);
  for (auto [in, out] : std::vector<std::pair<int, int>>{{-5, 0}, {0, 0}, {48, 48}, {100, 100}, {250, 100}}) {
    g.SetProgress(in);
    EXPECT_EQ(g.Progress(), out);
  }
}

TEST(Controls, PageControlRunsItsHandlerOnlyOnAUserChange) {
  QWidget w;
  TPageControl pc(&w);
  auto* a = new TTabSheet(&pc, "A");
  auto* b = new TTabSheet(&pc, "B");
  pc.AddPage(a);
  pc.AddPage(b);
  int changes = 0;
  pc.OnChange = [&] { ++changes; };
  // This also makes b the active page, so that the user's pick of a below is a real change.
  pc.SetActivePage(b);
  EXPECT_EQ(changes, 0);
  pc.UserSelect(a);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(pc.ActivePage(), a);
}

// A second fixture inside the first, with or without a window: while it lives the clock,
// the dialogs and the end of the program are its own; once it ends they are the first's
// again, so nothing reaches the fakes it freed.
TEST(ApplicationScope, AFixtureInsideAnotherPutsBackTheOuterServicesWhenItEnds) {
  // FormOnly serves as a marker here: that case builds the inner fixture without a window and
  // creates the form afterwards, while the other two pass their mode straight to the constructor.
  const std::vector<std::pair<const char*, Kettle::Mode>> inner{
      {"window", Kettle::Started}, {"no window", Kettle::NoWindow}, {"window built later", Kettle::FormOnly}};
  for (const auto& [name, mode] : inner) {
    SCOPED_TRACE(name);
    for (Kettle::Mode outerMode : {Kettle::Started, Kettle::NoWindow}) {
      Kettle outer{outerMode};
      // The two fixtures start at different tick counts, so GetTickCount() tells whose clock is in
      // use.
      outer.clock.SetTickStart(1000);
      {
        Kettle k{mode == Kettle::FormOnly ? Kettle::NoWindow : mode};
        if (mode == Kettle::FormOnly) k.Create(Kettle::FormOnly);
        k.clock.SetTickStart(5000);
        EXPECT_EQ(GetTickCount(), 5000u);
        ShowMessagePos(QStringLiteral("innen"), 0, 0);
        EXPECT_EQ(k.dialogs.Texts(), std::vector<QString>{"innen"});
        Application().Unattended = true;  // as a termination signal leaves it
        Application().Terminate();
      }
      EXPECT_EQ(GetTickCount(), 1000u);
      EXPECT_FALSE(Application().Terminated) << "the inner end is not the outer one";
      EXPECT_FALSE(Application().Unattended);
      ShowMessagePos(QStringLiteral("außen"), 0, 0);
      EXPECT_EQ(outer.dialogs.Texts(), std::vector<QString>{"außen"});
    }
    // Checked after the outer fixture has ended too: the outermost scope puts back the null
    // pointers that stood there before it.
    EXPECT_EQ(Application().TimeSource, nullptr) << "nothing is left pointing at freed fakes";
    EXPECT_EQ(Application().Dialogs, nullptr);
  }
}

TEST(MainWindow, HasTheFourTabsInOrderAndAFixedClientArea) {
  Kettle k;
  TForm1& f = *k.form;
  ASSERT_EQ(f.PageControl1->count(), 4);
  const QStringList tabs{"Brauprozess", "Log Auswertung", "Einstellungen", "Hilfe"};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(f.PageControl1->tabText(i), tabs[i]);
  EXPECT_EQ(f.PageControl1->ActivePage(), f.TabSheet1);
  EXPECT_EQ(f.centralWidget()->size(), QSize(977, 632));
  EXPECT_EQ(f.Left(), 20);
  EXPECT_EQ(f.Top(), 20);
  // Form2 is created along with the main form but stays hidden, and having no parent it is a
  // top-level window of its own.
  EXPECT_FALSE(f.Form2->isVisible());
  EXPECT_EQ(f.Form2->parentWidget(), nullptr);
}

}  // namespace

TEST(Controls, APictureIsDecodedAgainOnlyWhenItsFileOrItsTimeChanged) {
  QTemporaryDir dir;
  const QString a = dir.filePath(QStringLiteral("a.bmp")), b = dir.filePath(QStringLiteral("b.bmp"));
  QImage red(8, 8, QImage::Format_RGB32), blue(8, 8, QImage::Format_RGB32);
  red.fill(Qt::red);
  blue.fill(Qt::blue);
  ASSERT_TRUE(red.save(a) && blue.save(b));
  TImage image(nullptr);
  auto colour = [&] { return image.pixmap().toImage().pixelColor(0, 0); };
  image.LoadFromFile(a);
  // The cache key identifies a pixmap's contents, so an unchanged key shows that the second load
  // kept the same pixmap. Comparing colours could not tell, as decoding again would give red as
  // well.
  const qint64 first = image.pixmap().cacheKey();
  image.LoadFromFile(a);
  EXPECT_EQ(image.pixmap().cacheKey(), first);  // not decoded again
  image.LoadFromFile(b);
  EXPECT_EQ(colour(), QColor(Qt::blue));
  image.LoadFromFile(a);
  EXPECT_EQ(colour(), QColor(Qt::red));
  // the same file drawn anew: decoded again once its time has changed
  ASSERT_TRUE(blue.save(a));
  // The time is set five seconds ahead because a file rewritten this quickly could carry the same
  // time stamp as before. QFile needs the file open to change its time.
  QFile touched(a);
  ASSERT_TRUE(touched.open(QIODevice::ReadWrite));
  ASSERT_TRUE(touched.setFileTime(QDateTime::currentDateTime().addSecs(5), QFileDevice::FileModificationTime));
  touched.close();
  image.LoadFromFile(a);
  EXPECT_EQ(colour(), QColor(Qt::blue));
  // a picture that went missing is still an error
  ASSERT_TRUE(QFile::remove(a));
  // The remembered picture must not stand in for a file that is gone, even though its path was
  // loaded just before.
  EXPECT_THROW(image.LoadFromFile(a), Exception);
}

// A lock moved onto a folder this program already holds under another lock (a base directory
// moved back to the program folder) lets go of the folder it leaves.
TEST(FolderLocks, MovingOntoAFolderHeldHereFreesTheOneLeft) {
  QTemporaryDir dir;
  const QString program = dir.filePath("Zymatron.lock"), base = dir.filePath("base.lock");
  FolderLock programLock, baseLock;
  ASSERT_EQ(programLock.Take(program), FolderLock::Outcome::Taken);
  ASSERT_EQ(baseLock.Take(base), FolderLock::Outcome::Taken);
  // An flock belongs to the open file description, so a fresh open() in this same process is
  // refused just as another program would be. LOCK_NB returns at once instead of waiting, and
  // close() gives up a lock gained by the test. Without O_CREAT, the result is true only if the
  // lock file still exists.
  const auto freeForOthers = [&base] {
    const int fd = ::open(QFile::encodeName(base).constData(), O_RDONLY | O_CLOEXEC);
    const bool free = fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    if (fd >= 0) ::close(fd);
    return free;
  };
  EXPECT_FALSE(freeForOthers());
  // The folder is already held through programLock, and that counts as taken, not as a conflict.
  // The move must still release base.lock, or the folder left would stay closed to other programs.
  EXPECT_EQ(baseLock.Take(program), FolderLock::Outcome::Taken);
  EXPECT_TRUE(freeForOthers());
  EXPECT_EQ(baseLock.Take(program), FolderLock::Outcome::Taken) << "taken again, still held";
}
