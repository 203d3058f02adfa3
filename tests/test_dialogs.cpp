// The message dialog with the caller's captions as Qt shows it, and the file and print
// dialogs placed beside the main window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QKeyEvent>
#include <QPrintDialog>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>

#include "kettle.h"
#include "platform/application.h"
#include "platform/qt_dialogs.h"

namespace {

// Runs `act` on the modal dialog once its own event loop is running; a dialog that `act`
// left open is closed, so that a failing check cannot hang the test.
void WhenOpen(const std::function<void(QWidget*)>& act) {
  QTimer::singleShot(0, [act] {
    QWidget* dialog = QApplication::activeModalWidget();
    if (!dialog) return ADD_FAILURE() << "no dialog open";
    act(dialog);
    if (QApplication::activeModalWidget() == dialog) dialog->close();
  });
}

void PressKey(QWidget* dialog, int key) {
  QWidget* target = dialog->focusWidget() ? dialog->focusWidget() : dialog;
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
  QApplication::sendEvent(target, &press);
}

QStringList ButtonTexts(QWidget* dialog) {
  QStringList out;
  for (QPushButton* b : dialog->findChildren<QPushButton*>()) out << b->text();
  return out;
}

// The brewer-call prompt's button set, as the Qt dialog shows it and answers.
struct QtMessageDialog : ::testing::Test {
  QtDialogService service;
  ApplicationScope services{[this] {
    Platform p;
    p.dialogs = &service;
    return p;
  }()};
};

TEST_F(QtMessageDialog, CallerCaptionsInTheStandardOrderAndTheirResults) {
  enum Action { ClickSecond, Enter, Escape, CloseBox };
  struct Case {
    QStringList captions;
    Action action;
    QStringList shown;
    int result;
  };
  const std::vector<Case> cases = {
      {{"OK", "Alarm still"}, ClickSecond, {"OK", "Alarm still"}, mrAbort},
      {{"OK", "Alarm still"}, Enter, {"OK", "Alarm still"}, mrOk},
      {{"OK", "Alarm still"}, Escape, {"OK", "Alarm still"}, mrOk},
      {{"OK", "Alarm still"}, CloseBox, {"OK", "Alarm still"}, mrCancel},
      {{"OK"}, ClickSecond, {"OK", "&Abbrechen"}, mrAbort},
      {{"Weiter", "Alarm aktiv", "zu viel"}, Enter, {"Weiter", "Alarm aktiv"}, mrOk},
  };
  for (const Case& c : cases) {
    QStringList shown;
    QPoint at;
    WhenOpen([&](QWidget* dialog) {
      shown = ButtonTexts(dialog);
      at = dialog->pos();
      switch (c.action) {
        case ClickSecond:
          dialog->findChildren<QPushButton*>().at(1)->click();
          break;
        case Enter:
          PressKey(dialog, Qt::Key_Return);
          break;
        case Escape:
          PressKey(dialog, Qt::Key_Escape);
          break;
        case CloseBox:
          dialog->close();
          break;
      }
    });
    const int result = MessageDlgPosButtons(QStringLiteral("Rast wurde beendet !\r\r- OK um Brauvorgang fortzusetzen."),
                                            mtInformation, {mbOK, mbAbort}, c.captions, 370, 270);
    EXPECT_EQ(result, c.result) << c.captions.join(',').toStdString() << " action " << c.action;
    EXPECT_EQ(shown, c.shown);
    EXPECT_EQ(at, QPoint(370, 270));
  }
}

// The buttons share one width, wide enough for the longest caption.
TEST_F(QtMessageDialog, ALongCaptionIsNotCutOff) {
  int widest = 0, narrowest = 0, needed = 0;
  WhenOpen([&](QWidget* dialog) {
    const QList<QPushButton*> buttons = dialog->findChildren<QPushButton*>();
    widest = std::max(buttons[0]->minimumWidth(), buttons[1]->minimumWidth());
    narrowest = std::min(buttons[0]->minimumWidth(), buttons[1]->minimumWidth());
    needed = buttons[1]->fontMetrics().horizontalAdvance(buttons[1]->text());
    dialog->close();
  });
  MessageDlgPosButtons("x", mtInformation, {mbOK, mbAbort}, {"OK", "Alarm pulsen und noch etwas länger"}, 0, 0);
  EXPECT_EQ(widest, narrowest);
  EXPECT_GT(widest, needed);
}

// A message box keeps the size it was built with; the error box stands centred on the main
// window, or on the screen while no main window is shown.
TEST_F(QtMessageDialog, FixedSizeAndTheErrorBoxCentred) {
  QWidget window;
  window.setWindowFlags(Qt::Window);
  window.setGeometry(120, 90, 500, 360);
  for (bool windowShown : {false, true}) {
    SCOPED_TRACE(windowShown);
    window.setVisible(windowShown);
    QRect box;
    QSize minimum, maximum;
    WhenOpen([&](QWidget* dialog) {
      box = dialog->frameGeometry();
      minimum = dialog->minimumSize();
      maximum = dialog->maximumSize();
    });
    ShowErrorBox(QStringLiteral("Datei nicht gefunden"));
    EXPECT_EQ(minimum, maximum);
    const QPoint centre =
        windowShown ? window.frameGeometry().center() : QGuiApplication::primaryScreen()->availableGeometry().center();
    EXPECT_LE((box.center() - centre).manhattanLength(), 2) << box.x() << "," << box.y();
  }
}

// The form's dialogs in virtual time: the show event starts TimerDlgMove, whose tick 50 ms
// later moves the open dialog to the window's left + 200, top + 100.
struct Placement : ::testing::Test {
  Kettle k;
  TForm1& f = *k.form;
};

TEST_F(Placement, EachDialogMovesBesideTheWindow50MillisecondsAfterItShows) {
  struct Case {
    const char* name;
    std::function<bool(TForm1&)> execute;
    FileDialogs::Kind kind;
  };
  const Case cases[] = {
      {"OpenDialog1", [](TForm1& g) { return g.OpenDialog1->Execute(); }, FileDialogs::Open},
      {"SaveDialog1", [](TForm1& g) { return g.SaveDialog1->Execute(); }, FileDialogs::Save},
      {"PrintDialog1", [](TForm1& g) { return g.PrintDialog1->Execute(); }, FileDialogs::Print},
  };
  f.move(120, 80);
  for (const Case& c : cases) {
    k.fileDialogs.Answer(std::nullopt, 400ms);
    k.fileDialogs.movesOfClosed.clear();
    EXPECT_FALSE(c.execute(f));
    const ScriptedFileDialogs::Shown& s = k.fileDialogs.shown.back();
    EXPECT_EQ(s.request.kind, c.kind);
    ASSERT_EQ(s.moves.size(), 1u) << c.name << ": one move per opening";
    EXPECT_EQ(s.moves[0].afterMs, 50u) << c.name;
    EXPECT_EQ(QPoint(s.moves[0].x, s.moves[0].y), QPoint(320, 180)) << c.name;
    EXPECT_FALSE(f.TimerDlgMove->Enabled());
    // The tick tries all three in the order open, save, print; the closed two stay as they are.
    std::vector<FileDialogs::Kind> others;
    for (FileDialogs::Kind kind : {FileDialogs::Open, FileDialogs::Save, FileDialogs::Print})
      if (kind != c.kind) others.push_back(kind);
    EXPECT_EQ(k.fileDialogs.movesOfClosed, others) << c.name;
  }
  k.advance(1000ms);
  EXPECT_EQ(k.fileDialogs.shown.back().moves.size(), 1u) << "nothing moves once it is closed";
}

// A dialog closed before the timer's tick is not moved, and the next one still is.
TEST_F(Placement, ADialogClosedWithin50MillisecondsIsLeftAlone) {
  k.fileDialogs.Answer(std::nullopt, 20ms);
  f.OpenDialog1->Execute();
  k.advance(100ms);
  EXPECT_TRUE(k.fileDialogs.shown.back().moves.empty());
  EXPECT_FALSE(f.TimerDlgMove->Enabled());
  k.fileDialogs.Answer(std::nullopt, 60ms);
  f.OpenDialog1->Execute();
  EXPECT_EQ(k.fileDialogs.shown.back().moves.size(), 1u);
}

TEST_F(Placement, TheRecipeDialogsOfferRecipesAndTheSaveDialogKeepsItsName) {
  f.SaveDialog1->InitialDir = k.path("Rezepte");
  k.fileDialogs.Answer(k.path("Rezepte/Weizen.rzt"));
  ASSERT_TRUE(f.SaveDialog1->Execute());
  EXPECT_EQ(f.SaveDialog1->FileName, k.path("Rezepte/Weizen.rzt"));
  k.fileDialogs.Answer(std::nullopt);
  EXPECT_FALSE(f.SaveDialog1->Execute());
  const FileDialogs::Request& again = k.fileDialogs.shown.back().request;
  EXPECT_EQ(again.fileName, k.path("Rezepte/Weizen.rzt")) << "the next save offers the same file";
  EXPECT_EQ(again.filter, "Rezept-Datei|*.rzt|Alle Dateien|*.*");
  EXPECT_EQ(again.defaultExt, "rzt");
  EXPECT_EQ(again.initialDir, k.path("Rezepte"));
  EXPECT_EQ(f.SaveDialog1->FileName, k.path("Rezepte/Weizen.rzt")) << "a cancel keeps the name";
  EXPECT_EQ(f.OpenDialog1->Filter, "Rezept-Datei|*.rzt|Alle Dateien|*.*");
}

TEST(NameFilters, FromTheOldFilterText) {
  struct Case {
    const char* filter;
    QStringList qt;
  };
  const Case cases[] = {
      {"Rezept-Datei|*.rzt|Alle Dateien|*.*", {"Rezept-Datei (*.rzt)", "Alle Dateien (*.*)"}},
      {"Log-Datei|*.log", {"Log-Datei (*.log)"}},
      {"Bilder|*.bmp;*.jpg", {"Bilder (*.bmp *.jpg)"}},
      {"", {}},
      {"ohne Muster", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(QtNameFilters(QString::fromUtf8(c.filter)), c.qt) << c.filter;
}

// Qt's own file dialog, as the program shows it.
struct QtFileDialog : ::testing::Test {
  QtFileDialogs service;
  QTemporaryDir dir;
  FileDialogs::Request Recipe(FileDialogs::Kind kind) {
    return {kind, QStringLiteral("Rezept-Datei|*.rzt|Alle Dateien|*.*"), dir.path(), {}, QStringLiteral("rzt")};
  }
};

TEST_F(QtFileDialog, IsQtsOwnAndCanBePlacedWhileOpen) {
  int shows = 0;
  QPoint placed;
  QString title;
  QStringList filters;
  bool native = true;
  WhenOpen([&](QWidget* w) {
    auto* d = qobject_cast<QFileDialog*>(w);
    ASSERT_NE(d, nullptr);
    native = !d->testOption(QFileDialog::DontUseNativeDialog);
    title = d->windowTitle();
    filters = d->nameFilters();
    service.Move(FileDialogs::Open, 320, 180);
    placed = d->pos();
    d->reject();
  });
  EXPECT_EQ(service.Execute(Recipe(FileDialogs::Open), [&] { ++shows; }), std::nullopt);
  EXPECT_EQ(shows, 1);
  EXPECT_FALSE(native);
  EXPECT_EQ(title, "Öffnen");
  EXPECT_EQ(filters, (QStringList{"Rezept-Datei (*.rzt)", "Alle Dateien (*.*)"}));
  EXPECT_EQ(placed, QPoint(320, 180));
  service.Move(FileDialogs::Open, 1, 1);  // closed: nothing to move
  EXPECT_EQ(service.OpenDialog(FileDialogs::Open), nullptr);
}

TEST_F(QtFileDialog, ASavedNameWithoutExtensionGetsTheDefaultOne) {
  WhenOpen([&](QWidget* w) {
    auto* d = qobject_cast<QFileDialog*>(w);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->windowTitle(), "Speichern unter");
    d->selectFile(QStringLiteral("Weizen"));
    static_cast<QDialog*>(d)->accept();  // as the dialog's own button does
  });
  EXPECT_EQ(service.Execute(Recipe(FileDialogs::Save), {}), dir.filePath("Weizen.rzt"));
}

}  // namespace
