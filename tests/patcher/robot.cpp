// A stand-in user for the built patcher program, loaded into it with LD_PRELOAD: it
// starts with the program's QApplication, writes down every dialog it sees and answers
// it as a person would. Driven by the environment:
//   PATCHER_ROBOT_LOG     file that receives one line per dialog: kind, caption, text
//   PATCHER_ROBOT_ANSWER  "yes" (default) or "no" for the question
//   PATCHER_ROBOT_FOLDER  folder to pick in the browser; empty: cancel it
#include <QApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileSystemModel>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTextStream>
#include <QTimer>
#include <QTreeView>

namespace {

void log_line(const QString& kind, const QString& caption, QString text) {
  QFile log(qEnvironmentVariable("PATCHER_ROBOT_LOG"));
  if (!log.open(QIODevice::Append | QIODevice::Text)) return;
  QTextStream(&log) << kind << '\t' << caption << '\t' << text.replace('\n', QStringLiteral("\\n")) << '\n';
}

void answer_box(QMessageBox* box) {
  log_line(QStringLiteral("box"), box->windowTitle(), box->text());
  if (QAbstractButton* yes = box->button(QMessageBox::Yes)) {
    const bool no = qEnvironmentVariable("PATCHER_ROBOT_ANSWER") == QStringLiteral("no");
    (no ? box->button(QMessageBox::No) : yes)->click();
  } else {
    box->button(QMessageBox::Ok)->click();
  }
}

void answer_browser(QWidget* browser) {
  auto* tree = browser->findChild<QTreeView*>();
  auto* model = tree ? qobject_cast<QFileSystemModel*>(tree->model()) : nullptr;
  auto* buttons = browser->findChild<QDialogButtonBox*>();
  if (model == nullptr || buttons == nullptr) return;
  const QString folder = qEnvironmentVariable("PATCHER_ROBOT_FOLDER");
  if (folder.isEmpty()) {
    log_line(QStringLiteral("browse"), browser->windowTitle(), QString());
    buttons->button(QDialogButtonBox::Cancel)->click();
    return;
  }
  tree->setCurrentIndex(model->index(folder));
  const auto* status = browser->findChild<QLabel*>(QStringLiteral("statusText"));
  log_line(QStringLiteral("browse"), browser->windowTitle(), status ? status->text() : QString());
  buttons->button(QDialogButtonBox::Ok)->click();
}

void look_around() {
  QWidget* modal = QApplication::activeModalWidget();
  if (modal == nullptr) return;
  if (auto* box = qobject_cast<QMessageBox*>(modal))
    answer_box(box);
  else if (modal->objectName() == QStringLiteral("folderBrowser"))
    answer_browser(modal);
}

// Notes the progress dialog the moment it is shown: a short copy is over before any timer fires.
class ProgressWatch final : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show && watched->objectName() == QStringLiteral("progressDialog"))
      log_line(QStringLiteral("progress"), static_cast<QWidget*>(watched)->windowTitle(), QString());
    return false;
  }
};

void start_robot() {
  qApp->installEventFilter(new ProgressWatch(qApp));
  auto* timer = new QTimer(qApp);
  QObject::connect(timer, &QTimer::timeout, &look_around);
  timer->start(20);
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(start_robot)
