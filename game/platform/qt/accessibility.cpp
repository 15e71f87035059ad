// SPDX-License-Identifier: MIT
// What a screen reader is told, through Qt's accessibility, which reaches AT-SPI on
// Linux: a surface with a table is a QAccessibleInterface of role Table whose 64
// children are its cells (role Cell, named by the program); the focused cell, the
// cells' new names and the announcements are accessibility events. Qt 6.4 has no
// announcement event of its own, so what an event of the program brought is said
// as the table's description, changed.
#include "platform/accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <map>
#include <memory>
#include <vector>

#include "backend_objects.h"

namespace platform {

namespace {

// What the program said of a surface's table, kept while the widget lives.
struct TableState {
  AccessibleTable table;
  std::vector<QString> names;  // as last told, column by column
  int focusColumn = -1;
  int focusRow = -1;
  QString announcement;  // the last, as the table's description
  QStringList pending;   // said during the event being handled
};

std::map<const QWidget*, std::unique_ptr<TableState>>& tables() {
  static std::map<const QWidget*, std::unique_ptr<TableState>> all;
  return all;
}

TableState* stateOf(const QWidget* widget) {
  auto it = tables().find(widget);
  return it != tables().end() ? it->second.get() : nullptr;
}

class TableAccessible;

class CellAccessible final : public QAccessibleInterface, public QAccessibleTableCellInterface {
 public:
  CellAccessible(TableAccessible* table, int column, int row) : table_(table), column_(column), row_(row) {}

  bool isValid() const override;
  QObject* object() const override { return nullptr; }
  QWindow* window() const override;
  QAccessibleInterface* parent() const override;
  QAccessibleInterface* child(int) const override { return nullptr; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QString text(QAccessible::Text t) const override;
  void setText(QAccessible::Text, const QString&) override {}
  QRect rect() const override;
  QAccessible::Role role() const override { return QAccessible::Cell; }
  QAccessible::State state() const override;
  void* interface_cast(QAccessible::InterfaceType type) override {
    return type == QAccessible::TableCellInterface ? static_cast<QAccessibleTableCellInterface*>(this)
                                                   : nullptr;
  }

  bool isSelected() const override { return false; }
  QList<QAccessibleInterface*> columnHeaderCells() const override { return {}; }
  QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
  int columnIndex() const override { return column_; }
  int rowIndex() const override { return row_; }
  int columnExtent() const override { return 1; }
  int rowExtent() const override { return 1; }
  QAccessibleInterface* table() const override;

 private:
  TableAccessible* table_;
  int column_;
  int row_;
};

class TableAccessible final : public QAccessibleWidget, public QAccessibleTableInterface {
 public:
  explicit TableAccessible(QWidget* widget) : QAccessibleWidget(widget, QAccessible::Table) {}
  ~TableAccessible() override {
    for (QAccessible::Id id : cells_) QAccessible::deleteAccessibleInterface(id);
  }

  TableState* tableState() const { return stateOf(widget()); }
  int columns() const { return tableState() != nullptr ? tableState()->table.columns : 0; }
  int rows() const { return tableState() != nullptr ? tableState()->table.rows : 0; }

  // Cells are numbered column by column, as the board's cells are.
  QAccessibleInterface* cell(int column, int row) const {
    if (column < 0 || row < 0 || column >= columns() || row >= rows()) return nullptr;
    if (cells_.empty()) {
      for (int c = 0; c < columns(); ++c)
        for (int r = 0; r < rows(); ++r)
          cells_.push_back(QAccessible::registerAccessibleInterface(
              new CellAccessible(const_cast<TableAccessible*>(this), c, r)));
    }
    return QAccessible::accessibleInterface(cells_[static_cast<std::size_t>(column) * rows() + row]);
  }
  QString cellName(int column, int row) const {
    const TableState* s = tableState();
    return s != nullptr && s->table.cellName ? QString::fromStdString(s->table.cellName(column, row))
                                             : QString();
  }
  QRect cellRect(int column, int row) const {
    const TableState* s = tableState();
    if (s == nullptr) return {};
    const int pitch = s->table.pitch;
    const QPoint corner =
        widget()->mapToGlobal(QPoint(s->table.left + column * pitch, s->table.top + row * pitch));
    return {corner, QSize(pitch, pitch)};
  }
  bool focused(int column, int row) const {
    const TableState* s = tableState();
    return s != nullptr && s->focusColumn == column && s->focusRow == row;
  }

  QString text(QAccessible::Text t) const override {
    const TableState* s = tableState();
    if (s == nullptr) return QAccessibleWidget::text(t);
    if (t == QAccessible::Name) return QString::fromUtf8(s->table.name);
    if (t == QAccessible::Description) return s->announcement;
    return QAccessibleWidget::text(t);
  }
  int childCount() const override { return columns() * rows(); }
  QAccessibleInterface* child(int index) const override {
    return rows() > 0 && index >= 0 ? cell(index / rows(), index % rows()) : nullptr;
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    const auto* c = dynamic_cast<const CellAccessible*>(child);
    return c != nullptr ? c->columnIndex() * rows() + c->rowIndex() : -1;
  }
  QAccessibleInterface* childAt(int x, int y) const override {
    const TableState* s = tableState();
    if (s == nullptr || s->table.pitch <= 0) return nullptr;
    const QPoint at = widget()->mapFromGlobal(QPoint(x, y)) - QPoint(s->table.left, s->table.top);
    if (at.x() < 0 || at.y() < 0) return nullptr;
    return cell(at.x() / s->table.pitch, at.y() / s->table.pitch);
  }
  QAccessibleInterface* focusChild() const override {
    const TableState* s = tableState();
    return s != nullptr ? cell(s->focusColumn, s->focusRow) : nullptr;
  }
  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::TableInterface) return static_cast<QAccessibleTableInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
  }

  QAccessibleInterface* caption() const override { return nullptr; }
  QAccessibleInterface* summary() const override { return nullptr; }
  QAccessibleInterface* cellAt(int row, int column) const override { return cell(column, row); }
  int columnCount() const override { return columns(); }
  int rowCount() const override { return rows(); }
  int selectedCellCount() const override { return 0; }
  int selectedColumnCount() const override { return 0; }
  int selectedRowCount() const override { return 0; }
  QString columnDescription(int column) const override { return QString::number(column + 1) + "列"; }
  QString rowDescription(int row) const override { return QString::number(row + 1) + "行"; }
  QList<QAccessibleInterface*> selectedCells() const override { return {}; }
  QList<int> selectedColumns() const override { return {}; }
  QList<int> selectedRows() const override { return {}; }
  bool isColumnSelected(int) const override { return false; }
  bool isRowSelected(int) const override { return false; }
  bool selectRow(int) override { return false; }
  bool selectColumn(int) override { return false; }
  bool unselectRow(int) override { return false; }
  bool unselectColumn(int) override { return false; }
  void modelChange(QAccessibleTableModelChangeEvent*) override {}

 private:
  mutable std::vector<QAccessible::Id> cells_;
};

bool CellAccessible::isValid() const { return table_->isValid(); }
QWindow* CellAccessible::window() const { return table_->window(); }
QAccessibleInterface* CellAccessible::parent() const { return table_; }
QAccessibleInterface* CellAccessible::table() const { return table_; }
QString CellAccessible::text(QAccessible::Text t) const {
  return t == QAccessible::Name ? table_->cellName(column_, row_) : QString();
}
QRect CellAccessible::rect() const { return table_->cellRect(column_, row_); }
QAccessible::State CellAccessible::state() const {
  QAccessible::State s;
  s.focusable = true;
  s.readOnly = true;
  s.focused = table_->focused(column_, row_) && table_->object() != nullptr &&
              static_cast<QWidget*>(table_->object())->hasFocus();
  return s;
}

QAccessibleInterface* tableFactory(const QString& /*key*/, QObject* object) {
  auto* widget = qobject_cast<QWidget*>(object);
  return widget != nullptr && stateOf(widget) != nullptr ? new TableAccessible(widget) : nullptr;
}

// The table's interface, made by the factory; one that Qt made before the surface
// had its table is let go first.
TableAccessible* tableInterface(QWidget* widget) {
  QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(widget);
  if (iface != nullptr && dynamic_cast<TableAccessible*>(iface) == nullptr) {
    QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(iface));
    iface = QAccessible::queryAccessibleInterface(widget);
  }
  return dynamic_cast<TableAccessible*>(iface);
}

}  // namespace

void ShowSurfaceTable(Surface& surface, AccessibleTable table) {
  QWidget* widget = widgetOf(surface);
  static const bool installed = [] {
    QAccessible::installFactory(&tableFactory);
    return true;
  }();
  (void)installed;
  auto state = std::make_unique<TableState>();
  state->table = std::move(table);
  tables()[widget] = std::move(state);
  QObject::connect(widget, &QObject::destroyed, [widget] { tables().erase(widget); });
  // A table takes the keyboard's focus, so that a screen reader follows its cells;
  // the keys go on to the window as before.
  widget->setFocusPolicy(Qt::StrongFocus);
  tableInterface(widget);
}

void FocusSurfaceCell(Surface& surface, int column, int row) {
  QWidget* widget = widgetOf(surface);
  TableState* state = stateOf(widget);
  if (state == nullptr) return;
  const bool moved = state->focusColumn != column || state->focusRow != row;
  state->focusColumn = column;
  state->focusRow = row;
  if (!moved || !QAccessible::isActive() || !widget->hasFocus()) return;
  TableAccessible* table = tableInterface(widget);
  if (QAccessibleInterface* cell = table != nullptr ? table->cell(column, row) : nullptr) {
    QAccessibleEvent event(cell, QAccessible::Focus);
    QAccessible::updateAccessibility(&event);
  }
}

void RenameSurfaceCells(Surface& surface) {
  QWidget* widget = widgetOf(surface);
  TableState* state = stateOf(widget);
  // Nobody listens: the names are read when asked.
  if (state == nullptr || !QAccessible::isActive()) return;
  TableAccessible* table = tableInterface(widget);
  if (table == nullptr) return;
  const int columns = state->table.columns, rows = state->table.rows;
  const bool first = state->names.empty();
  state->names.resize(static_cast<std::size_t>(columns) * rows);
  for (int c = 0; c < columns; ++c) {
    for (int r = 0; r < rows; ++r) {
      QString& told = state->names[static_cast<std::size_t>(c) * rows + r];
      QString now = table->cellName(c, r);
      if (now == told) continue;
      told = now;
      if (first) continue;
      QAccessibleEvent event(table->cell(c, r), QAccessible::NameChanged);
      QAccessible::updateAccessibility(&event);
    }
  }
}

void DescribeFormWindow(FormWindow& window, const char* text) {
  mainWindowOf(window)->setAccessibleDescription(QString::fromUtf8(text));
}

void AnnounceFromFormWindow(FormWindow& formWindow, const std::string& text) {
  QMainWindow* window = mainWindowOf(formWindow);
  // The form's first surface with a table speaks for it.
  for (auto& [widget, state] : tables()) {
    if (widget->window() != window) continue;
    // What one event (a key, a press) brings is said together, once the program
    // has handled it: the person's stone and the computer's answer, in order. A
    // screen reader reads the description when it hears of the change, and by then
    // a second change would have replaced the first.
    if (state->pending.isEmpty()) {
      QPointer<QWidget> guard(const_cast<QWidget*>(widget));
      QTimer::singleShot(0, guard, [guard] {
        TableState* s = guard.isNull() ? nullptr : stateOf(guard);
        if (s == nullptr || s->pending.isEmpty()) return;
        s->announcement = s->pending.join(QStringLiteral("。"));
        s->pending.clear();
        if (!QAccessible::isActive()) return;
        if (TableAccessible* table = tableInterface(guard)) {
          QAccessibleEvent event(table, QAccessible::DescriptionChanged);
          QAccessible::updateAccessibility(&event);
        }
      });
    }
    state->pending.append(QString::fromStdString(text));
    return;
  }
}

}  // namespace platform
