#pragma once
// The parameter window: a toolbar and seven pages of name/value grids bound
// to the parameter set. The window only binds controls; the set holds the
// lists and does every calculation.
#include <QDialog>
#include <QMap>
#include <QStringList>
#include <functional>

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

    // The lists as they are now are the stored ones (after a load or a save).
    void MarkSaved();
    bool HasUnsavedChanges() const;

    // Every way of closing runs UpdateValues; unsaved changes are saved,
    // discarded or kept open as the clerk answers.
    void done(int result) override;

private:
    QWidget *page(const QString &title, const QList<QPair<QString, QString>> &lists, bool withMemo = false);
    QWidget *listBox(const QString &label, const QString &liste);
    void refresh(const QString &liste);
    void editorChanged(const QString &liste);
    // False when the work failed (the clerk was told).
    bool run(const std::function<void()> &work);
    // "Kaydet": stores the set unless the calculation would refuse it.
    bool save();
    QMap<QString, QStringList> lists() const;

    TParamSet &m_set;
    QToolBar *m_tools = nullptr;
    QTabWidget *m_pages = nullptr;
    QPlainTextEdit *m_memo = nullptr;
    QMap<QString, TValueListEditor *> m_editors;
    bool m_refreshing = false;
    QMap<QString, QStringList> m_saved;
};

// The program's parameter window, created on first use and kept for the
// whole run; shows it modally over `parent`.
void ShowParamWindow(QWidget *parent);
