/*
 * Builds a modal folder tree and reports its highlight to the chooser's callbacks. A change of the
 * tree's current item, by the user or through select_folder, enables OK and passes the folder's
 * path to events_, whose handler can answer by writing the status line. The events object is held
 * by reference and must outlive the dialog. After the dialog closes, highlighted_folder gives the
 * result.
 */
#include "gui/folder_browser.h"

#include <QDialogButtonBox>
#include <QFile>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

#include "gui/qt_text.h"

namespace patcher {
namespace {

// A folder tree that highlights nothing when it gets the focus: nothing is chosen
// until the user or the chooser picks a folder.
class FolderTree final : public QTreeView {
 public:
  using QTreeView::QTreeView;

 protected:
  void focusInEvent(QFocusEvent* event) override {
    if (currentIndex().isValid()) {
      QTreeView::focusInEvent(event);
    } else {
      // The item view's own handler would make the first row current when none is, which would
      // enable OK and report a folder nobody picked. Going straight to the scroll area skips that
      // step, and the repaint it would have done is asked for here.
      QAbstractScrollArea::focusInEvent(event);
      viewport()->update();
    }
  }
};

}  // namespace

FolderBrowserDialog::FolderBrowserDialog(const FolderBrowseRequest& request, FolderBrowserEvents& events)
    : QDialog(nullptr, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      events_(events),
      model_(new QFileSystemModel(this)),
      tree_(new FolderTree(this)),
      instruction_(new QLabel(this)),
      status_(new QLabel(this)),
      buttons_(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this)) {
  setObjectName(QStringLiteral("folderBrowser"));
  setWindowTitle(QStringLiteral("フォルダの参照"));
  setWindowModality(Qt::ApplicationModal);
  resize(360, 420);

  instruction_->setTextFormat(Qt::PlainText);  // names from the patch and the disk are shown as written
  instruction_->setText(to_qt_text(request.title));
  instruction_->setWordWrap(true);
  instruction_->setVisible(!request.title.empty());
  status_->setObjectName(QStringLiteral("statusText"));
  status_->setTextFormat(Qt::PlainText);
  status_->setWordWrap(true);
  status_->setVisible((request.flags & BROWSE_STATUS_TEXT) != 0);

  const QString root = request.root_folder.empty() ? QStringLiteral("/") : QFile::decodeName(request.root_folder.c_str());
  model_->setFilter(QDir::AllDirs | QDir::Drives | QDir::NoDotAndDotDot);
  model_->setRootPath(root);
  tree_->setModel(model_);
  for (int column = 1; column < model_->columnCount(); ++column) tree_->hideColumn(column);
  tree_->header()->hide();
  // Without a root folder the view keeps the model's own root, so "/" itself is a row that can be
  // chosen.
  if (!request.root_folder.empty()) tree_->setRootIndex(model_->index(root));
  tree_->expand(model_->index(root));

  QPushButton* ok = buttons_->button(QDialogButtonBox::Ok);
  ok->setEnabled(false);
  // This has to follow setModel, which gives the tree a new selection model; a connection to an
  // earlier one would miss the changes.
  connect(tree_->selectionModel(), &QItemSelectionModel::currentChanged, this, [this, ok](const QModelIndex& current) {
    ok->setEnabled(current.isValid());
    if (current.isValid()) events_.selection_changed(*this, QFile::encodeName(model_->filePath(current)).toStdString());
  });
  connect(buttons_, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons_, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(instruction_);
  layout->addWidget(tree_, 1);
  layout->addWidget(status_);
  layout->addWidget(buttons_);

  // Comes last because the handler may call select_folder at once, which needs the model, the OK
  // button and the connection above. The class is final, so calls made on *this during
  // construction already reach its overrides.
  events_.initialized(*this);
}

std::optional<std::string> FolderBrowserDialog::highlighted_folder() const {
  const QModelIndex current = tree_->currentIndex();
  if (!current.isValid()) return std::nullopt;
  return QFile::encodeName(model_->filePath(current)).toStdString();
}

void FolderBrowserDialog::set_caption(const std::string& caption) { setWindowTitle(to_qt_text(caption)); }

void FolderBrowserDialog::select_folder(const std::string& folder) {
  const QModelIndex index = model_->index(QFile::decodeName(folder.c_str()));
  // A path the model does not know leaves the highlight and the OK button as they were.
  if (!index.isValid()) return;
  tree_->setCurrentIndex(index);
  tree_->scrollTo(index);
}

void FolderBrowserDialog::set_status_text(const std::string& text) { status_->setText(to_qt_text(text)); }

}  // namespace patcher
