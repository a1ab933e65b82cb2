/*
 * Builds the family entry dialog from three parts. A read-only person grid drives the logic's
 * current person. A family grid model shows a row being inserted as an extra last row. Field
 * editors below are bound to the same family source. Grid edits go through setData, which converts
 * the text, starts an Edit when needed and notifies the source so editors and the warning label
 * follow. Leaving a family row, closing and printing all call m_logic.Kaydet first. Selection
 * corrections are made through queued calls, so they run after the view has finished its own
 * handling.
 */
#include "records/ui/fAileGirisi.h"

#include <QAction>
#include <QColor>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>
#include <algorithm>

#include "components/ui/AracKomutlari.h"
#include "components/ui/DBEdit.h"
#include "components/ui/ListerDialogs.h"
#include "records/VarsayilanKayitlar.h"
#include "records/ui/KayitPenceresi.h"

namespace {
// The relationship cell offers the usual words; other text is accepted.
class YakinlikDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // The combo is editable, so currentText also returns typed text, and setModelData passes any
    // relationship through.
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &) const override {
        auto *c = new QComboBox(parent);
        c->setEditable(true);
        c->addItems(TAileKayitlari::Yakinliklar());
        return c;
    }
    void setEditorData(QWidget *editor, const QModelIndex &index) const override {
        static_cast<QComboBox *>(editor)->setCurrentText(index.data(Qt::EditRole).toString());
    }
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override {
        model->setData(index, static_cast<QComboBox *>(editor)->currentText(), Qt::EditRole);
    }
};
}  // namespace

TAileGridModel::TAileGridModel(TAileKayitlari &logic, QObject *parent) : QAbstractTableModel(parent), m_logic(logic) {
    // A Rows change resets the whole model because the row count may move. Any other change
    // repaints every cell instead of working out which ones changed.
    m_sub = m_logic.AileKaynak().Subscribe([this](TDataChange change, const QString &) {
        if (change == TDataChange::Rows) {
            beginResetModel();
            endResetModel();
        } else if (rowCount() > 0) {
            emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
        }
    });
}

QStringList TAileGridModel::Sutunlar() {
    return {QStringLiteral("KisiSiraNo"), QStringLiteral("KisiAdi"), QStringLiteral("Yakinligi"),
            QStringLiteral("KimlikNo")};
}

int TAileGridModel::rowCount(const QModelIndex &parent) const {
    TEdbDataset &ds = m_logic.Aile();
    if (parent.isValid() || !ds.Active()) return 0;
    // During an insert the new row is not yet in RecordCount and is shown as one extra row at the
    // end. For example, 3 stored rows plus an insert give 4 rows, the new one at index 3.
    return ds.RecordCount() + (ds.state() == TEdbDataset::State::Insert ? 1 : 0);
}

int TAileGridModel::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : 4; }

int TAileGridModel::EditRow() const {
    TEdbDataset &ds = m_logic.Aile();
    // Follows the same convention: during an insert the edit row is index RecordCount, one past
    // the stored rows.
    return ds.state() == TEdbDataset::State::Insert ? ds.RecordCount() : ds.RecNo();
}

bool TAileGridModel::editing(int row) const {
    const auto st = m_logic.Aile().state();
    return (st == TEdbDataset::State::Insert || st == TEdbDataset::State::Edit) && row == EditRow();
}

QVariant TAileGridModel::data(const QModelIndex &index, int role) const {
    if (!index.isValid()) return QVariant();
    TEdbDataset &ds = m_logic.Aile();
    const QString field = Sutunlar()[index.column()];
    const bool cur = editing(index.row());
    // The edited row shows its buffered values through Value, and the other rows their stored
    // values through ValueAt. Unsaved typing therefore appears only in its own row.
    if (role == Qt::DisplayRole || role == Qt::EditRole) return cur ? ds.Value(field) : ds.ValueAt(index.row(), field);
    if (index.column() == 3 && (role == Qt::BackgroundRole || role == Qt::ToolTipRole)) {
        // -1 asks for the warning of the buffered row. The cell is tinted and given a tooltip only
        // when a warning exists.
        const QString uyari = m_logic.KimlikUyarisi(cur ? -1 : index.row());
        if (uyari.isEmpty()) return QVariant();
        return role == Qt::ToolTipRole ? QVariant(uyari) : QVariant(QColor(255, 210, 210));
    }
    return QVariant();
}

QVariant TAileGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) return QVariant();
    if (orientation == Qt::Vertical) return QVariant();
    static const QStringList basliklar{QStringLiteral("SıraNo"), QStringLiteral("Kişinin Adı Soyadı"),
                                       QStringLiteral("Yakınlığı"), QStringLiteral("Kimlik No")};
    return basliklar.value(section);
}

Qt::ItemFlags TAileGridModel::flags(const QModelIndex &index) const {
    // Every cell is editable, including the number column.
    return QAbstractTableModel::flags(index) | Qt::ItemIsEditable;
}

bool TAileGridModel::setData(const QModelIndex &index, const QVariant &value, int role) {
    if (!index.isValid() || role != Qt::EditRole) return false;
    TEdbDataset &ds = m_logic.Aile();
    // The text is converted by the column's definition. A non-empty message refuses the edit and
    // goes to OnError with a period added.
    const ColumnDef &col = ds.Definition().Columns[ds.Definition().IndexOf(Sutunlar()[index.column()])];
    QVariant v;
    const QString h = SutunDegeri(col, value.toString(), v);
    if (!h.isEmpty()) {
        if (OnError) OnError(h + QLatin1Char('.'));
        return false;
    }
    // A cell outside both the edit row and the current row is refused rather than moving the
    // dataset. On the current row an Edit is started first, and a failed Edit refuses the value.
    if (!editing(index.row())) {
        if (index.row() != ds.RecNo()) return false;
        if (m_logic.AileKaynak().Edit() != TEdbDataset::Result::Ok) return false;
    }
    ds.SetValue(col.Name, v);
    // "Kendisi" brings the person's own data into the row.
    if (col.Name == QLatin1String("Yakinligi") && v.toString() == TAileKayitlari::Kendisi()) m_logic.KendisiniDoldur();
    // The Field notification reaches the bound editors and other subscribers, including the
    // warning label.
    m_logic.AileKaynak().Notify(TDataChange::Field, col.Name);
    return true;
}

void TAileGridModel::Reload() {
    beginResetModel();
    endResetModel();
}

TAileGirisi::TAileGirisi(TEdbDatabase &yearDb, const QDate &islemTarihi, TEdbModule *module,
                         const QString &oncekiYilDizini, QWidget *parent)
    : QDialog(parent), m_logic(yearDb, islemTarihi), m_module(module), m_oncekiYil(oncekiYilDizini) {
    setWindowTitle(QStringLiteral("Aile Bireyleri Girişi"));
    m_logic.OnError = [this](const QString &m) { hata(m); };

    m_toolBar = new QToolBar(this);
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    TAracKomutlari komut(m_toolBar, this);
    komut.Ekle("Cikis", "application-exit", "Çıkış", "Çık ve Geri Dön", {}, [this] { reject(); });
    komut.Ekle("Guncelle", "view-refresh", "Guncelle", "Kayıtları Güncelle", {}, [this] { Guncelle(); });
    komut.Ekle("Button1", "document-print", "Vizite Kağıdı", "Vizite Kağıdı", {}, [this] { ViziteKagidi(false); });

    // Persons.
    auto *sol = new QWidget(this);
    auto *solLay = new QGridLayout(sol);
    solLay->setContentsMargins(0, 0, 0, 0);
    solLay->addWidget(new QLabel(QStringLiteral("Aranan"), sol), 0, 0);
    m_adi = new QLineEdit(sol);
    m_adi->setObjectName(QStringLiteral("AramaAdi"));
    m_soyadi = new QLineEdit(sol);
    m_soyadi->setObjectName(QStringLiteral("AramaSoyadi"));
    solLay->addWidget(m_adi, 0, 1);
    solLay->addWidget(m_soyadi, 0, 2);
    auto *bilgi = new QLabel(QStringLiteral("İstediğiniz kişiyi aşağıdaki listeden seçiniz."), sol);
    bilgi->setObjectName(QStringLiteral("Bilgi"));
    // A double click on this label opens the referral form in the designer through eventFilter.
    bilgi->installEventFilter(this);
    solLay->addWidget(bilgi, 1, 0, 1, 3);
    m_kisiGrid = new QTableView(sol);
    m_kisiModel = new TListGridModel(this);
    m_kisiModel->SetSource(&m_logic.KisiKaynak(), {{QStringLiteral("KayitNo"), QStringLiteral("No")},
                                                   {QStringLiteral("PerAdi"), QStringLiteral("Adı")},
                                                   {QStringLiteral("Soyadi"), QStringLiteral("Soyadı")}});
    m_kisiGrid->setModel(m_kisiModel);
    m_kisiGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_kisiGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_kisiGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_kisiGrid->verticalHeader()->hide();
    m_kisiGrid->horizontalHeader()->setStretchLastSection(true);
    m_kisiGrid->setColumnWidth(0, 50);
    solLay->addWidget(m_kisiGrid, 2, 0, 1, 3);
    // Each keystroke in either box searches again with both texts.
    auto aramaDegisti = [this] { m_logic.Ara(m_adi->text(), m_soyadi->text()); };
    connect(m_adi, &QLineEdit::textChanged, this, aramaDegisti);
    connect(m_soyadi, &QLineEdit::textChanged, this, aramaDegisti);
    // Keeps the selection on the logic's current person after it moves or the list is reloaded. A
    // row that is already selected is not selected again.
    auto kisiSec = [this] {
        const int r = m_logic.Kisiler().RecNo();
        if (r >= 0 && m_kisiGrid->currentIndex().row() != r) m_kisiGrid->selectRow(r);
    };
    connect(m_kisiModel, &TListGridModel::CurrentRowChanged, this, kisiSec);
    connect(m_kisiModel, &QAbstractItemModel::modelReset, this, kisiSec);
    connect(m_kisiGrid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &cur) {
                // A row that is already current is ignored, which also stops the signal that
                // kisiSec's selectRow raises. When KisiyeGit refuses, a queued call puts the
                // selection back after the view has finished changing it.
                if (!cur.isValid() || cur.row() == m_logic.Kisiler().RecNo()) return;
                // A refused family row keeps its person.
                if (!m_logic.KisiyeGit(cur.row()))
                    QMetaObject::invokeMethod(
                        this, [this] { m_kisiGrid->selectRow(m_logic.Kisiler().RecNo()); }, Qt::QueuedConnection);
            });

    // Family rows.
    auto *sag = new QWidget(this);
    auto *sagLay = new QVBoxLayout(sag);
    sagLay->setContentsMargins(0, 0, 0, 0);
    m_aileGrid = new QTableView(sag);
    m_aileModel = new TAileGridModel(m_logic, this);
    // Messages are shown through a queued call, so the message box does not open while the view is
    // still committing its editor.
    m_aileModel->OnError = [this](const QString &m) {
        QMetaObject::invokeMethod(
            this, [this, m] { hata(m); }, Qt::QueuedConnection);
    };
    m_aileGrid->setModel(m_aileModel);
    // Column 2 is Yakinligi in Sutunlar.
    m_aileGrid->setItemDelegateForColumn(2, new YakinlikDelegate(m_aileGrid));
    m_aileGrid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                QAbstractItemView::AnyKeyPressed);
    m_aileGrid->verticalHeader()->hide();
    m_aileGrid->setColumnWidth(0, 55);
    m_aileGrid->setColumnWidth(1, 190);
    m_aileGrid->setColumnWidth(2, 90);
    m_aileGrid->horizontalHeader()->setStretchLastSection(true);
    // The filter handles Ctrl+Delete, Insert, and Down on the last row.
    m_aileGrid->installEventFilter(this);
    connect(m_aileGrid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &cur, const QModelIndex &prev) {
                // Moves within one row are ignored. So is arriving at the edit row while it is
                // being edited, so no save is attempted for the row being entered.
                if (!cur.isValid() || cur.row() == prev.row()) return;
                TEdbDataset &ds = m_logic.Aile();
                if (cur.row() == m_aileModel->EditRow() && ds.state() != TEdbDataset::State::Browse) return;
                // Leaving a row calls m_logic.Kaydet. Only on success, and only for a stored row,
                // does the dataset move, with Current notified so the bound editors show that row.
                const bool ok = m_logic.Kaydet();
                if (ok && cur.row() < ds.RecordCount()) {
                    ds.MoveTo(cur.row());
                    m_logic.AileKaynak().Notify(TDataChange::Current, QString());
                }
                // On failure the view is taken back to the edit row. The queued call runs after
                // the view has set its own current index, and it is skipped when the target row no
                // longer exists.
                const int r = ok ? cur.row() : m_aileModel->EditRow();
                QMetaObject::invokeMethod(
                    this,
                    [this, r, c = cur.column()] {
                        if (m_aileGrid->currentIndex().row() != r && r < m_aileModel->rowCount())
                            m_aileGrid->setCurrentIndex(m_aileModel->index(r, c));
                    },
                    Qt::QueuedConnection);
            });
    sagLay->addWidget(m_aileGrid, 1);
    m_uyari = new QLabel(sag);
    m_uyari->setObjectName(QStringLiteral("KimlikUyari"));
    m_uyari->setStyleSheet(QStringLiteral("color: #b00000;"));
    sagLay->addWidget(m_uyari);
    auto *form = new QFormLayout;
    // Each editor is bound to a field of the family source and kept in m_alanlar for Alan; its
    // errors go to the message box.
    auto bind = [&](const QString &column, const QString &label) {
        auto *e = new TDBEdit(sag);
        e->setObjectName(column);
        e->OnError = [this](const QString &m) { hata(m); };
        BindEdit(e, m_logic.AileKaynak().Field(column));
        m_alanlar.insert(column, e);
        form->addRow(label, e);
    };
    bind(QStringLiteral("KarneNo"), QStringLiteral("Karne No"));
    bind(QStringLiteral("BabaAdi"), QStringLiteral("Baba Adı"));
    bind(QStringLiteral("DogumYeri"), QStringLiteral("Doğum Yeri"));
    bind(QStringLiteral("DogumTarihi"), QStringLiteral("Doğ.Tarihi"));
    bind(QStringLiteral("EvTelefonu"), QStringLiteral("Ev Telefonu"));
    bind(QStringLiteral("CepTelefonu"), QStringLiteral("Cep Tel."));
    bind(QStringLiteral("Adresi1"), QStringLiteral("Adresi (1.Satır)"));
    bind(QStringLiteral("Adresi2"), QStringLiteral("Adresi (2.Satır)"));
    sagLay->addLayout(form);

    auto *govde = new QHBoxLayout;
    govde->setContentsMargins(8, 4, 8, 8);
    govde->addWidget(sol, 2);
    govde->addWidget(sag, 3);
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addWidget(m_toolBar);
    lay->addLayout(govde, 1);
    resize(900, 520);

    // Any change on the family source refreshes the warning label.
    m_aileIzi = m_logic.AileKaynak().Subscribe([this](TDataChange, const QString &) { uyariGoster(); });
    // An open failure is shown and the dialog still appears; the model is reset afterwards to read
    // whatever did open.
    KayitPenceresi::Ac([this] { m_logic.Open(); }, [this](const QString &m) { hata(m); });
    m_aileModel->Reload();
    uyariGoster();
}

TAileGirisi::~TAileGirisi() {
    KayitPenceresi::Kapat(this, {&m_aileIzi}, [this] { m_logic.Close(); });
}

QAction *TAileGirisi::Action(const QString &name) const { return TAracKomutlari::Bul(m_toolBar, name); }

void TAileGirisi::hata(const QString &message) { QMessageBox::warning(this, QStringLiteral("Dikkat"), message); }

void TAileGirisi::uyariGoster() {
    // The warning is sought only when there is a row to check, either an insert in progress or a
    // stored row.
    const bool satir = m_logic.Aile().state() == TEdbDataset::State::Insert || !m_logic.Aile().IsEmpty();
    const QString u = satir ? m_logic.KimlikUyarisi(-1) : QString();
    m_uyari->setText(u.isEmpty() ? QString() : QStringLiteral("Kimlik No: ") + u);
}

void TAileGirisi::Guncelle() {
    // As in ViziteKagidi, moving the focus ends a cell edit before the update.
    m_aileGrid->setFocus();
    m_logic.Guncelle();
    m_aileModel->Reload();
}

void TAileGirisi::SatirSil() {
    // The model is reset because the row count may have changed.
    m_logic.Sil();
    m_aileModel->Reload();
}

void TAileGirisi::ViziteKagidi(bool tasarim) {
    m_aileGrid->setFocus();  // ends a cell edit so its text reaches the row
    // The referral data is prepared before the save. A failed save stops before OnYazdir is
    // called.
    m_logic.SevkHazirla(m_module, m_oncekiYil);
    if (!m_logic.Kaydet()) return;
    const QString yakinlik = m_logic.Aile().Value(QStringLiteral("Yakinligi")).toString();
    const QString sablon = yakinlik == TAileKayitlari::Kendisi() ? QStringLiteral("ViziteKagidi1.fr3")
                                                                 : QStringLiteral("ViziteKagidi2.fr3");
    if (OnYazdir) OnYazdir(*this, sablon, tasarim);
}

bool TAileGirisi::eventFilter(QObject *watched, QEvent *event) {
    if (watched->objectName() == QLatin1String("Bilgi") && event->type() == QEvent::MouseButtonDblClick) {
        ViziteKagidi(true);
        return true;
    }
    if (watched == m_aileGrid && event->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(event);
        // son is true on the last row, and also with no rows, since row -1 compares against
        // rowCount - 1 = -1.
        const bool son = m_aileGrid->currentIndex().row() >= m_aileModel->rowCount() - 1;
        // Matches only Control alone as the modifier.
        if (k->key() == Qt::Key_Delete && k->modifiers() == Qt::ControlModifier) {
            SatirSil();
            return true;
        }
        // Appends a new row and moves to it in the same column; with no current cell, column -1
        // becomes 0.
        if (k->key() == Qt::Key_Insert || (k->key() == Qt::Key_Down && son)) {
            if (m_logic.Aile().state() == TEdbDataset::State::Insert &&
                m_logic.Aile().Value(QStringLiteral("KisiAdi")).toString().isEmpty())
                return true;  // an empty new row is not followed by another
            const int col = std::max(0, m_aileGrid->currentIndex().column());
            m_logic.YeniSatir();
            m_aileGrid->setCurrentIndex(m_aileModel->index(m_aileModel->rowCount() - 1, col));
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TAileGirisi::done(int result) {
    m_aileGrid->setFocus();
    // Every way out of the dialog, accept or reject, calls Kaydet first. Its result does not stop
    // the close.
    m_logic.Kaydet();
    QDialog::done(result);
}
