/*
 * Adapts the selection logic's statement rows to the component library's record list through
 * TListeSorSatirlari. That class is an IListDataSet whose Open reruns the logic's filtered query
 * and whose Close does nothing. TListeSorKayitListesi builds the lister dialog and copies the
 * dialog's two filter values and its order into the logic before each reopen. It turns a chosen
 * row into an OnPick call with that row's KayitNo. The current person is tracked by KayitNo in
 * m_key, so each reload keeps the same person current when still listed, else the first row.
 */
#include "records/ui/ListeSorKayitListesi.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTableView>

#include "components/RecLister.h"
#include "components/ui/ListerDialogs.h"

// The statement's rows as the record list reads them. The statement stays
// open while the selection window is (the logic holds its rows), so closing
// the list never closes it.
class TListeSorSatirlari : public IListDataSet {
public:
    explicit TListeSorSatirlari(TListeSorLogic &logic) : m_logic(logic) {}

    bool Active() const override { return true; }
    void Open() override {
        // The key is taken before OpenFiltered replaces the rows, because Reread matches against
        // it.
        const QVariant keep = Bookmark();
        m_logic.OpenFiltered();
        Reread(keep);
    }
    void Close() override {}
    int RowCount() const override { return int(m_logic.Rows().size()); }
    // Field names match without regard to case. Any other field, or a row outside the range,
    // yields a null QVariant.
    QVariant ValueAt(int row, const QString &field) const override {
        if (row < 0 || row >= RowCount()) return {};
        const TKayitSecItem &r = m_logic.Rows().at(row);
        if (field.compare(QLatin1String("KayitNo"), Qt::CaseInsensitive) == 0) return r.KayitNo;
        if (field.compare(QLatin1String("PerAdi"), Qt::CaseInsensitive) == 0) return r.PerAdi;
        if (field.compare(QLatin1String("Soyadi"), Qt::CaseInsensitive) == 0) return r.Soyadi;
        return {};
    }
    int CurrentRow() const override { return m_current; }
    void SetCurrentRow(int row) override {
        // An out-of-range row becomes -1, meaning no current row. Nothing is notified when the row
        // stays the same.
        const int r = row >= 0 && row < RowCount() ? row : -1;
        if (r == m_current) return;
        setCurrent(r);
        Notify(TDataChange::Current);
    }
    // The current person's number, kept apart from the rows so that it
    // survives their being read anew.
    QVariant Bookmark() const override { return m_key; }
    bool GotoBookmark(const QVariant &bookmark) override {
        // A null bookmark fails at once; otherwise the row is sought by KayitNo through Locate.
        return !bookmark.isNull() && Locate(QStringLiteral("KayitNo"), bookmark);
    }
    bool Filtered() const override { return false; }
    TListFilter Filter() const override { return {}; }
    void SetFilter(const TListFilter &, bool) override {}

    // The rows were read anew: the same person stays current when listed.
    void Reread(const QVariant &keep) {
        // Starts at the first row, or -1 when there are no rows. For example, keep 42 over rows
        // 17, 42, 90 ends on row 1, while keep 42 missing from the new rows stays on row 0.
        int row = RowCount() > 0 ? 0 : -1;
        if (!keep.isNull()) {
            const qint32 no = keep.toInt();
            for (int i = 0; i < RowCount(); ++i)
                if (m_logic.Rows().at(i).KayitNo == no) {
                    row = i;
                    break;
                }
        }
        setCurrent(row);
        Notify(TDataChange::Rows);
    }

private:
    void setCurrent(int row) {
        m_current = row;
        // With no current row the key is cleared, so the next Reread starts at the first row.
        m_key = row >= 0 ? ValueAt(row, QStringLiteral("KayitNo")) : QVariant();
    }
    TListeSorLogic &m_logic;
    int m_current = -1;
    QVariant m_key;
};

TListeSorKayitListesi::TListeSorKayitListesi(TListeSorLogic &logic, QWidget *owner)
    : m_logic(logic), m_rows(std::make_unique<TListeSorSatirlari>(logic)) {
    m_form = new TRecListerDialog(owner);
    TRecLister &l = m_form->Lister();
    l.Filter1Field = QStringLiteral("PerAdi");
    l.Filter1Label = QStringLiteral("Kişinin Adı");
    l.Filter2Field = QStringLiteral("Soyadi");
    l.Filter2Label = QStringLiteral("Soyadı");
    l.Columns = {{QStringLiteral("PerAdi"), QStringLiteral("Kişinin Adı")},
                 {QStringLiteral("Soyadi"), QStringLiteral("Soyadı")}};
    l.KeyField = QStringLiteral("KayitNo");
    l.DataSet = m_rows.get();
    l.OpenFiltered = [this](TRecLister &list) {
        m_logic.FiltreAdi = list.Filter1Value();
        m_logic.FiltreSoyadi = list.Filter2Value();
        m_logic.OrderFieldX = list.OrderFieldX();
        m_rows->Open();
    };
    l.LocateLink = [this](TRecLister &) {
        const QVariant no = m_rows->Value(QStringLiteral("KayitNo"));
        // Nothing is picked when the current row has no key or when no OnPick handler is set.
        if (!no.isNull() && no.isValid() && OnPick) OnPick(no.toInt());
    };
}

TListeSorKayitListesi::~TListeSorKayitListesi() {
    // The window closes (and gives the statement back unfiltered) while
    // its rows still exist.
    delete m_form.data();
}

void TListeSorKayitListesi::Ac(qint32 kayitNo) {
    if (!m_form) return;
    TRecLister &l = m_form->Lister();
    // Each showing starts in the order of the sort choice.
    l.OrderFields = TListeSorLogic::SiralamaAlanlari(m_logic.Secim.IndexNo).join(QLatin1Char(','));
    l.SetKeyValue(kayitNo);
    m_form->Execute();
    // The dialog is placed only on its first showing, after Execute; later showings leave its
    // position alone.
    if (!m_placed) {
        // Beside the selection window, whose range fields stay in sight.
        m_placed = true;
        if (QWidget *owner = m_form->parentWidget() ? m_form->parentWidget()->window() : nullptr) {
            QPoint at = owner->frameGeometry().topRight() + QPoint(8, 0);
            if (QScreen *s = owner->screen()) {
                const QRect area = s->availableGeometry();
                // Keeps the right edge inside the available area. The top is held between the
                // area's top and the lowest point that still shows the whole frame. qMax keeps
                // that lower bound at the top when the dialog is taller than the area.
                at.setX(qMin(at.x(), area.right() - m_form->frameGeometry().width()));
                at.setY(qBound(area.top(), at.y(), qMax(area.top(), area.bottom() - m_form->frameGeometry().height())));
            }
            m_form->move(at);
        }
    }
}

void TListeSorKayitListesi::Kapat() {
    if (m_form && m_form->isVisible()) m_form->close();
}

bool TListeSorKayitListesi::Showing() const { return m_form && m_form->isVisible(); }

void TListeSorKayitListesi::RowsChanged() {
    // Acts only while the list is visible; the current person is kept through the bookmark.
    if (Showing()) m_rows->Reread(m_rows->Bookmark());
}

QLineEdit *TListeSorKayitListesi::Filter1Edit() const { return m_form ? m_form->Filter1Edit() : nullptr; }
QLineEdit *TListeSorKayitListesi::Filter2Edit() const { return m_form ? m_form->Filter2Edit() : nullptr; }
QTableView *TListeSorKayitListesi::Grid() const { return m_form ? m_form->Grid() : nullptr; }
QWidget *TListeSorKayitListesi::Window() const { return m_form; }
