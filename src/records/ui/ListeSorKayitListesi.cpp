#include "records/ui/ListeSorKayitListesi.h"

// Interim window of the record list, to be replaced by the component
// library's generic record list: two filter fields over a read-only grid of
// the statement's rows.
#include <QAbstractTableModel>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QTableView>
#include <QWidget>

namespace {
class TRowsModel : public QAbstractTableModel {
public:
    explicit TRowsModel(TListeSorLogic &logic, QObject *parent) : QAbstractTableModel(parent), m_logic(logic) {}
    int rowCount(const QModelIndex &p = {}) const override { return p.isValid() ? 0 : int(m_logic.Rows().size()); }
    int columnCount(const QModelIndex &p = {}) const override { return p.isValid() ? 0 : 2; }
    QVariant data(const QModelIndex &i, int role) const override {
        if (role != Qt::DisplayRole || !i.isValid() || i.row() >= m_logic.Rows().size()) return {};
        const TKayitSecItem &r = m_logic.Rows().at(i.row());
        return i.column() == 0 ? r.PerAdi : r.Soyadi;
    }
    QVariant headerData(int s, Qt::Orientation o, int role) const override {
        if (o != Qt::Horizontal || role != Qt::DisplayRole) return QAbstractTableModel::headerData(s, o, role);
        return s == 0 ? QStringLiteral("Kişinin Adı") : QStringLiteral("Soyadı");
    }
    void Reset() {
        beginResetModel();
        endResetModel();
    }

private:
    TListeSorLogic &m_logic;
};
}  // namespace

class TKayitListesiPenceresi : public QWidget {
public:
    TKayitListesiPenceresi(TListeSorLogic &logic, TListeSorKayitListesi &owner, QWidget *parent)
        : QWidget(parent, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint), m_logic(logic) {
        setWindowTitle(QStringLiteral("Kayıt Listesi"));
        setObjectName(QStringLiteral("KayitListesi"));
        edit1 = new QLineEdit(this);
        edit1->setObjectName(QStringLiteral("Filter1"));
        edit2 = new QLineEdit(this);
        edit2->setObjectName(QStringLiteral("Filter2"));
        model = new TRowsModel(logic, this);
        grid = new QTableView(this);
        grid->setModel(model);
        grid->setSelectionBehavior(QAbstractItemView::SelectRows);
        grid->setSelectionMode(QAbstractItemView::SingleSelection);
        grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
        grid->verticalHeader()->hide();
        grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        grid->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
        grid->horizontalHeader()->setStretchLastSection(true);
        grid->setColumnWidth(0, 150);
        auto *layout = new QGridLayout(this);
        layout->addWidget(new QLabel(QStringLiteral("Kişinin Adı"), this), 0, 0);
        layout->addWidget(new QLabel(QStringLiteral("Soyadı"), this), 0, 1);
        layout->addWidget(edit1, 1, 0);
        layout->addWidget(edit2, 1, 1);
        layout->addWidget(grid, 2, 0, 1, 2);
        resize(360, 420);
        const auto filter = [this] {
            m_logic.FiltreAdi = edit1->text();
            m_logic.FiltreSoyadi = edit2->text();
            reopen();
        };
        connect(edit1, &QLineEdit::textChanged, this, filter);
        connect(edit2, &QLineEdit::textChanged, this, filter);
        connect(grid->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int column) {
            const QSignalBlocker b1(edit1), b2(edit2);
            edit1->clear();
            edit2->clear();
            m_logic.FiltreAdi.clear();
            m_logic.FiltreSoyadi.clear();
            m_logic.OrderFieldX = column == 0 ? QStringLiteral("PerAdi") : QStringLiteral("Soyadi");
            reopen();
        });
        const auto pick = [this, &owner](const QModelIndex &i) {
            if (i.isValid() && i.row() < m_logic.Rows().size() && owner.OnPick)
                owner.OnPick(m_logic.Rows().at(i.row()).KayitNo);
        };
        connect(grid, &QTableView::clicked, this, pick);
        connect(grid, &QTableView::doubleClicked, this, [this, pick](const QModelIndex &i) {
            pick(i);
            close();
        });
    }
    void reopen() {
        try {
            m_logic.OpenFiltered();
        } catch (const EdbError &e) {
            QMessageBox::warning(this, QStringLiteral("Dikkat"), e.Message);
        }
        model->Reset();
    }
    void locate(qint32 kayitNo) {
        const QList<TKayitSecItem> &rows = m_logic.Rows();
        for (int i = 0; i < rows.size(); ++i)
            if (rows[i].KayitNo == kayitNo) {
                grid->setCurrentIndex(model->index(i, 0));
                grid->scrollTo(model->index(i, 0));
                return;
            }
    }
    void closeEvent(QCloseEvent *event) override {
        // Closing clears both filters; the statement shows every person again.
        if (!edit1->text().isEmpty() || !edit2->text().isEmpty()) {
            const QSignalBlocker b1(edit1), b2(edit2);
            edit1->clear();
            edit2->clear();
            m_logic.FiltreAdi.clear();
            m_logic.FiltreSoyadi.clear();
            reopen();
        }
        QWidget::closeEvent(event);
    }

    QLineEdit *edit1;
    QLineEdit *edit2;
    QTableView *grid;
    TRowsModel *model;

private:
    TListeSorLogic &m_logic;
};

TListeSorKayitListesi::TListeSorKayitListesi(TListeSorLogic &logic, QWidget *owner) : m_logic(logic) {
    m_window = new TKayitListesiPenceresi(logic, *this, owner);
}

TListeSorKayitListesi::~TListeSorKayitListesi() { delete m_window.data(); }

void TListeSorKayitListesi::Ac(qint32 kayitNo) {
    if (!m_window) return;
    m_window->model->Reset();
    if (!m_window->isVisible()) {
        // Beside the selection window, which stays usable.
        if (QWidget *owner = m_window->parentWidget()) m_window->move(owner->frameGeometry().topRight() + QPoint(8, 0));
        m_window->show();
    }
    m_window->raise();
    m_window->locate(kayitNo);
}

void TListeSorKayitListesi::Kapat() {
    if (m_window && m_window->isVisible()) m_window->close();
}

bool TListeSorKayitListesi::Showing() const { return m_window && m_window->isVisible(); }

void TListeSorKayitListesi::RowsChanged() {
    if (m_window) m_window->model->Reset();
}

QWidget *TListeSorKayitListesi::Window() const { return m_window; }
QLineEdit *TListeSorKayitListesi::Filter1Edit() const { return m_window ? m_window->edit1 : nullptr; }
QLineEdit *TListeSorKayitListesi::Filter2Edit() const { return m_window ? m_window->edit2 : nullptr; }
QTableView *TListeSorKayitListesi::Grid() const { return m_window ? m_window->grid : nullptr; }
