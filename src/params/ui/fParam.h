#pragma once
// The parameter window: a toolbar and seven pages of name/value grids bound
// to the parameter set. The window only binds controls; the set holds the
// lists and does every calculation.
#include <QDialog>
#include <QMap>

class QPlainTextEdit;
class QTabWidget;
class QToolBar;
class QAction;
class TParamSet;
class TValueListEditor;

class TParam : public QDialog {
    Q_OBJECT
public:
    explicit TParam(TParamSet &set, QWidget *parent = nullptr);
    ~TParam() override;

    TValueListEditor *Editor(const QString &liste) const { return m_editors.value(liste); }
    QPlainTextEdit *MemoUnvanlar() const { return m_memo; }
    QTabWidget *Pages() const { return m_pages; }
    QAction *Action(const QString &name) const;  // "SecCikis", "SecKaydet", ...
    // Shows the set's lists again (after a load).
    void RefreshAll();

    void done(int result) override;  // every way of closing runs UpdateValues

private:
    QWidget *page(const QString &title, const QList<QPair<QString, QString>> &lists, bool withMemo = false);
    QWidget *listBox(const QString &label, const QString &liste);
    void refresh(const QString &liste);
    void editorChanged(const QString &liste);
    void run(const std::function<void()> &work);

    TParamSet &m_set;
    QToolBar *m_tools = nullptr;
    QTabWidget *m_pages = nullptr;
    QPlainTextEdit *m_memo = nullptr;
    QMap<QString, TValueListEditor *> m_editors;
    bool m_refreshing = false;
};

// The program's parameter window, created on first use and kept for the
// whole run; shows it modally over `parent`.
void ShowParamWindow(QWidget *parent);
