#pragma once
// A list of entries with tick boxes that hands back the values of the ticked
// entries. This class holds the lists, the ticks and the linking rules; the
// window (CheckListerDialog.h) only shows them and forwards the clicks.
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class TCheckLister {
public:
    enum class TPosition { MainFormCenter, ScreenCenter };

    TCheckLister();
    virtual ~TCheckLister() = default;

    // Captions; assigning applies the select-all state to every entry and
    // re-applies ReadOnly.
    QStringList Items() const;
    void SetItems(const QStringList &items);
    // Values handed back, parallel to Items.
    QStringList Values;
    // Linking rules: "clickedIndex=rule;rule..." (see ApplySelectRules).
    QStringList Select;

    bool ReadOnly() const { return m_readOnly; }
    void SetReadOnly(bool on);
    bool CheckAll() const { return m_checkAll; }
    void SetCheckAll(bool on);

    QString CheckCaption = QStringLiteral("Hepsi");
    int CheckLength = 51;
    QString Title = QStringLiteral("Dataları Aktar");
    QString BtnOk = QStringLiteral("Tamam");
    QString BtnCancel = QStringLiteral("Vazgeç");
    int FormHeight = 210;
    int FormWidth = 300;
    TPosition Position = TPosition::MainFormCenter;
    QString Version() const { return QStringLiteral("4.2.4"); }
    void SetVersion(const QString &) {}

    int LineSpacing = 4;
    int MarginSpacing = 8;
    int FooterSpacing() const { return ButtonHeight + 2 * MarginSpacing; }
    static constexpr int ButtonWidth = 75;
    static constexpr int ButtonHeight = 25;

    std::function<void(TCheckLister &, bool &result)> BeforeExecute;
    std::function<void(TCheckLister &, bool &result)> AfterExecute;
    std::function<void(TCheckLister &, int clicked)> OnClickCheck;

    // Shows the dialog modally and tells whether it closed with OK; set by
    // BindCheckListerDialog. Without it Execute shows nothing and fails.
    std::function<bool(TCheckLister &)> Presenter;

    bool Execute();
    // Values of the ticked entries, valid after an Execute that returned true.
    const QStringList &Selected() const { return m_selected; }

    // The entries as the dialog shows them.
    int Count() const { return static_cast<int>(m_entries.size()); }
    bool Checked(int index) const;
    bool ItemEnabled(int index) const;
    // The user changed the tick of an entry: store it and run its rules.
    // Disabled entries refuse the change.
    void UserTick(int index, bool checked);
    // The user clicked the select-all box.
    void UserCheckAll(bool checked);

    // Steps of one run, called by the dialog.
    virtual void DialogShow();
    virtual void DialogClose() {}
    virtual void BtnOkClick();

    void ApplyCheckAll();
    void ApplySelectRules(int clicked);

private:
    struct Entry {
        QString Caption;
        bool Checked = false;
        bool Enabled = true;
    };
    void clickCheck(int index);

    QList<Entry> m_entries;
    QStringList m_selected;
    bool m_readOnly = false;
    bool m_checkAll = false;
};

// The export and import table list: every catalogue table but the trial
// and helper ones, captioned "<table> Dosyası", in a dialog 345 high.
QList<int> TableCheckListIndexes();
void FillTableCheckList(TCheckLister &lister, const std::function<QString(int)> &tableName);
// The same with the names of the table catalogue.
void FillTableCheckList(TCheckLister &lister);
