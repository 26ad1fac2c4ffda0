#include <QBoxLayout>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextBrowser>
#include <QTextDocument>
#include <algorithm>

#include "app/help_unit.h"
#include "qt/convert.h"
#include "qt/search_field.h"
#include "qt/view.h"
#include "qt/window_helpers.h"

namespace tarvela::qt {
namespace {

// help.txt as a page: "= " the title, "== " a section, "* " a list item, any
// other line a paragraph; the same reading help_rtf.py makes of it.
QString help_page(const QString& source) {
  QString html;
  bool in_list = false;
  auto end_list = [&] {
    if (in_list) html += "</ul>";
    in_list = false;
  };
  for (QString line : source.split('\n')) {
    line = line.trimmed();
    if (line.isEmpty()) continue;
    if (line.startsWith("== ")) {
      end_list();
      html += "<h2>" + line.mid(3).toHtmlEscaped() + "</h2>";
    } else if (line.startsWith("= ")) {
      end_list();
      html += "<h1>" + line.mid(2).toHtmlEscaped() + "</h1>";
    } else if (line.startsWith("* ")) {
      if (!in_list) html += "<ul>";
      in_list = true;
      html += "<li>" + line.mid(2).toHtmlEscaped() + "</li>";
    } else {
      end_list();
      html += "<p>" + line.toHtmlEscaped() + "</p>";
    }
  }
  end_list();
  return html;
}

QString help_source() {
  QFile file(":/help/help.txt");
  if (!file.open(QIODevice::ReadOnly)) return {};
  return QString::fromUtf8(file.readAll());
}

// Every place the search is found, marked; the first from the cursor on is
// made current, and a search found nowhere says so.
void show_found(QTextBrowser* text, QLabel* count, const QString& needle, bool next) {
  QList<QTextEdit::ExtraSelection> marks;
  QTextCharFormat mark;
  mark.setBackground(QColor(0xFF, 0xE0, 0x66));
  if (!needle.isEmpty()) {
    QTextCursor at(text->document());
    while (!(at = text->document()->find(needle, at)).isNull()) marks.push_back({at, mark});
  }
  text->setExtraSelections(marks);
  count->setText(needle.isEmpty()  ? QString()
                 : marks.isEmpty() ? QString::fromUtf8("Не найдено")
                                   : QString::fromUtf8("Найдено: %1").arg(marks.size()));
  if (marks.isEmpty()) {  // what an earlier search found is no longer shown as found
    QTextCursor none = text->textCursor();
    none.clearSelection();
    text->setTextCursor(none);
    return;
  }
  const int from = next ? text->textCursor().selectionEnd() : 0;
  QTextCursor go = marks.front().cursor;
  for (const auto& m : marks) {
    if (m.cursor.selectionStart() >= from) {
      go = m.cursor;
      break;
    }
  }
  text->setTextCursor(go);
  text->ensureCursorVisible();
}

class HelpView : public DialogView {
 public:
  explicit HelpView(HelpForm& f) : DialogView(f) {
    dialog_->resize(620, 560);
    auto* layout = new QVBoxLayout(dialog_);

    auto* top = new QHBoxLayout();
    auto* caption = new QLabel(QString::fromUtf8("Поиск"), dialog_);
    auto* search = new QLineEdit(dialog_);
    bindings_.edit(f.Search1, search);
    search->setPlaceholderText(QString::fromUtf8("Слово из справки"));
    enable_clear_button(search);
    search->setAccessibleName(QString::fromUtf8("Поиск в справке"));
    caption->setBuddy(search);
    auto* count = new QLabel(dialog_);
    count->setObjectName("found_label");
    count->setMinimumWidth(
        std::max(count->fontMetrics().horizontalAdvance(QString::fromUtf8("Не найдено")),
                 count->fontMetrics().horizontalAdvance(QString::fromUtf8("Найдено: 999"))));
    auto* rtf = new QPushButton(dialog_);
    bindings_.button(f.OpenRtf, rtf);
    rtf->setFlat(true);
    rtf->setCursor(Qt::PointingHandCursor);
    rtf->setStyleSheet("QPushButton { color: palette(link); text-decoration: underline; }");
    top->addWidget(caption);
    top->addWidget(search, 1);
    top->addWidget(count);
    top->addWidget(rtf);
    layout->addLayout(top);

    auto* text = new QTextBrowser(dialog_);
    text->setObjectName("HelpText");
    text->setAccessibleName(QString::fromUtf8("Справка"));
    text->setHtml(help_page(help_source()));
    layout->addWidget(text, 1);

    bindings_.watch({&f.Search1},
                    [text, count, &f] { show_found(text, count, to_q(f.Search1.Text()), false); });
    // Enter goes on to the next place found.
    QObject::connect(search, &QLineEdit::returnPressed, dialog_,
                     [text, count, search] { show_found(text, count, search->text(), true); });
    search->setFocus();
  }
};

}  // namespace

TARVELA_REGISTER_VIEW(HelpForm, HelpView);

}  // namespace tarvela::qt
