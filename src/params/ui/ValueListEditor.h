#pragma once
// The two-column name/value grid of the parameter window. Its content is the
// list of lines "name=value"; with KeysEditable off only values change.
#include <QStringList>
#include <QTableWidget>

class TValueListEditor : public QTableWidget {
    Q_OBJECT
public:
    explicit TValueListEditor(QWidget *parent = nullptr);

    QStringList Strings() const;
    void SetStrings(const QStringList &lines);  // emits no ListChanged
    // As SetStrings, but changes only the cells that differ, so the current
    // cell and scroll position stay (used when the set rewrites a value).
    void UpdateStrings(const QStringList &lines);
    void SetTitles(const QString &keyTitle, const QString &valueTitle);
    void SetKeysEditable(bool on);
    bool KeysEditable() const { return m_keysEditable; }
    // Sets the value of a row (1-based) without changing its name.
    void SetValue(int row, const QString &value);
    QString Value(int row) const;
    // Appends an empty row when names may be added; returns its row (1-based).
    int AddRow();
    void DeleteRow(int row);
    // Ends an open cell edit, keeping what was typed.
    void CommitEdit();

signals:
    void ListChanged();
    // A cell was selected: row 1-based, column 0 = name, 1 = value.
    void CellSelected(int row, int column);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    void cellEdited(int row, int column);
    bool m_keysEditable = false;
    bool m_filling = false;
};
