// The update patcher: run it from the folder that holds "update.ini", beside its "data" folder.
#include <QApplication>

#include "core/reporting.h"
#include "gui/qt_ui.h"

int main(int, char** argv) {
  int qt_argc = 1;  // the patcher takes no command line, Qt's own options included
  QApplication application(qt_argc, argv);
  patcher::QtUi ui;
  return patcher::PatcherMain(ui);
}
