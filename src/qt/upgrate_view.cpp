#include "qt/upgrate_view.h"

#include <QBoxLayout>
#include <QFontMetrics>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTextOption>
#include <QtMath>
#include <algorithm>

#include "qt/convert.h"
#include "qt/icons.h"

namespace tarvela::qt {
namespace {

QLabel* warning_label(QWidget* parent) {
  auto* label = new QLabel(parent);
  label->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
  QFont bold = label->font();
  bold.setBold(true);
  label->setFont(bold);
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, Qt::red);
  label->setPalette(palette);
  return label;
}

}  // namespace

UpgrateView::UpgrateView(Tupgrate_form& f) : DialogView(f) {
  // The outer 402 x 222 less a sizeable frame and the caption.
  dialog_->resize(394, 195);

  auto* layout = new QVBoxLayout(dialog_);
  layout->setContentsMargins(8, 6, 8, 6);
  layout->setSpacing(4);

  auto* label1 = warning_label(dialog_);
  bindings_.label(f.Label1, label1);
  layout->addWidget(label1);
  auto* label2 = warning_label(dialog_);
  bindings_.label(f.Label2, label2);
  layout->addWidget(label2);

  auto* label3 = new QLabel(dialog_);
  label3->setMinimumHeight(label3->fontMetrics().height());  // keeps its line while still empty
  bindings_.label(f.Label3, label3);
  layout->addSpacing(2);
  layout->addWidget(label3);

  auto* row = new QHBoxLayout();
  row->setSpacing(8);
  auto* bar = new QProgressBar(dialog_);
  bar->setTextVisible(false);
  bar->setFixedHeight(18);
  bindings_.progress(f.ProgressBar1, bar);
  row->addWidget(bar, 1);
  auto* button = new QPushButton(dialog_);
  button->setIcon(make_icon(IconKind::Refresh));
  button->setAutoDefault(false);
  button->setMinimumWidth(96);
  bindings_.button(f.BitBtn1, button);
  row->addWidget(button);
  layout->addLayout(row);

  auto* memo = new QPlainTextEdit(dialog_);
  memo->setFrameShape(QFrame::NoFrame);
  memo->setFocusPolicy(Qt::ClickFocus);
  memo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  memo->document()->setDocumentMargin(2);
  // A small Arial; the metric twins stand in where Arial itself is missing.
  QFont small = memo->font();
  small.setFamilies({"Arial", "Liberation Sans", "Nimbus Sans"});
  small.setPixelSize(10);
  memo->setFont(small);
  QTextOption centred = memo->document()->defaultTextOption();
  centred.setAlignment(Qt::AlignHCenter);
  memo->document()->setDefaultTextOption(centred);
  bindings_.memo(f.Memo1, memo);
  memo->setAccessibleName(QString::fromUtf8("Сообщение"));
  layout->addWidget(memo, 1);
  // Whatever face stands in, the notice shows whole and each of its lines on
  // one line: the memo asks for the room that its text takes in that face.
  const QFontMetrics metrics(small);
  const QStringList lines = to_q(f.Memo1.Text()).split("\r\n");
  int widest = 0;
  for (const QString& line : lines) widest = std::max(widest, metrics.horizontalAdvance(line));
  const int margins = 2 * (qCeil(memo->document()->documentMargin()) + memo->frameWidth());
  // One pixel more for the cursor the text's layout leaves room for.
  memo->setMinimumSize(widest + margins + 1,
                       static_cast<int>(lines.size()) * metrics.lineSpacing() + margins);
}

TARVELA_REGISTER_VIEW(Tupgrate_form, UpgrateView);

}  // namespace tarvela::qt
