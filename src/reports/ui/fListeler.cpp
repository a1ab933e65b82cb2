/*
 * Builds the catalogue window over a TListeler it owns. The catalogue is a list of "name=file"
 * strings. GrideYaz shows it as two columns, and GridiOku rebuilds it from the grid before each
 * preparation or save, so grid edits take effect without saving first. Hazirla prepares the
 * current row, and Duzenle and Goster hand the prepared template and data to the designer or
 * preview function. Kaydet writes the catalogue, and Varsayilan reloads the default one.
 */
#include "reports/ui/fListeler.h"

#include <QComboBox>
#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMessageBox>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

#include "storage/EdbModule.h"

namespace {
// The file column is edited with the pick list of template files; a name
// not in the list may still be typed.
class DosyaSecici : public QStyledItemDelegate {
public:
    // The pick list is copied here, so files added to the folder later do not appear.
    DosyaSecici(const QStringList &dosyalar, QObject *parent) : QStyledItemDelegate(parent), m_dosyalar(dosyalar) {}
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &) const override {
        auto *c = new QComboBox(parent);
        c->setEditable(true);
        c->addItems(m_dosyalar);
        // A file picked from the list is taken at once.
        connect(c, &QComboBox::activated, this, [this, c] { emit const_cast<DosyaSecici *>(this)->commitData(c); });
        return c;
    }
    void setEditorData(QWidget *editor, const QModelIndex &index) const override {
        // setCurrentText on the editable combo shows the cell's text even when that file is not in
        // the list.
        static_cast<QComboBox *>(editor)->setCurrentText(index.data().toString());
    }
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override {
        model->setData(index, static_cast<QComboBox *>(editor)->currentText());
    }

private:
    QStringList m_dosyalar;
};
}  // namespace

TListelerPenceresi::TListelerPenceresi(TEdbModule &module, TListelerAyarlari ayarlar, TOnizle onizle, TTasarla tasarla,
                                       QWidget *parent)
    : QDialog(parent), m_prgDataDir(ayarlar.PrgDataDir), m_onizle(std::move(onizle)), m_tasarla(std::move(tasarla)) {
    setWindowTitle(QStringLiteral("Listeler"));
    setObjectName(QStringLiteral("Listeler"));
    // Our templates and, for catalogues written by older versions, theirs.
    QDir d(m_prgDataDir);
    // Only plain files matching either pattern are listed, sorted by name.
    m_dosyalar = d.entryList({QStringLiteral("*.vkr"), QStringLiteral("*.fr3")}, QDir::Files, QDir::Name);
    m_listeler = std::make_unique<TListeler>(module, std::move(ayarlar));

    ValueListEditor1 = new QTableWidget(0, 2, this);
    ValueListEditor1->setObjectName(QStringLiteral("ValueListEditor1"));
    ValueListEditor1->setHorizontalHeaderLabels(
        {QStringLiteral("Raporun Adı / Açıklaması"), QStringLiteral("Dosya Adı")});
    ValueListEditor1->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    ValueListEditor1->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    ValueListEditor1->verticalHeader()->setVisible(false);
    ValueListEditor1->setSelectionMode(QAbstractItemView::SingleSelection);
    ValueListEditor1->setItemDelegateForColumn(1, new DosyaSecici(m_dosyalar, ValueListEditor1));

    // Creates one named button and connects its click to the given member function.
    const auto dugme = [this](QPushButton *&b, const char *ad, const QString &baslik, void (TListelerPenceresi::*f)()) {
        b = new QPushButton(baslik, this);
        b->setObjectName(QString::fromLatin1(ad));
        connect(b, &QPushButton::clicked, this, f);
    };
    dugme(BtnDuzenle, "BtnDuzenle", QStringLiteral("Düzenle"), &TListelerPenceresi::Duzenle);
    dugme(BtnGoster, "BtnGoster", QStringLiteral("Göster"), &TListelerPenceresi::Goster);
    dugme(BtnKaydet, "BtnKaydet", QStringLiteral("Kaydet"), &TListelerPenceresi::Kaydet);
    dugme(BtnDefault, "BtnDefault", QStringLiteral("Varsayılan"), &TListelerPenceresi::Varsayilan);
    auto *dugmeler = new QHBoxLayout;
    for (QPushButton *b : {BtnDuzenle, BtnGoster, BtnKaydet, BtnDefault}) dugmeler->addWidget(b);
    dugmeler->addStretch();
    auto *l = new QVBoxLayout(this);
    l->addWidget(ValueListEditor1);
    l->addLayout(dugmeler);
    resize(640, 560);

    try {
        // A load that returns false shows Hata, and a thrown EdbError shows its message. Either
        // way, GrideYaz still fills the grid from whatever Katalog holds.
        if (!m_listeler->KatalogYukle()) Uyar(m_listeler->Hata);
    } catch (const EdbError &e) {
        Uyar(e.Message);
    }
    GrideYaz();
}

TListelerPenceresi::~TListelerPenceresi() = default;

void TListelerPenceresi::Uyar(const QString &mesaj) { QMessageBox::warning(this, QStringLiteral("Dikkat"), mesaj); }

// The row count follows the catalogue size, so surplus rows are dropped. KatalogAdi and
// KatalogDosya are indexed from 1.
void TListelerPenceresi::GrideYaz() {
    const QStringList &k = m_listeler->Katalog;
    ValueListEditor1->setRowCount(static_cast<int>(k.size()));
    for (int i = 0; i < k.size(); ++i) {
        ValueListEditor1->setItem(i, 0, new QTableWidgetItem(m_listeler->KatalogAdi(i + 1)));
        ValueListEditor1->setItem(i, 1, new QTableWidgetItem(m_listeler->KatalogDosya(i + 1)));
    }
    if (!k.isEmpty()) ValueListEditor1->setCurrentCell(0, 0);
}

void TListelerPenceresi::GridiOku() {
    QStringList k;
    for (int i = 0; i < ValueListEditor1->rowCount(); ++i) {
        const auto metin = [&](int c) {
            const QTableWidgetItem *it = ValueListEditor1->item(i, c);
            return it ? it->text() : QString();
        };
        // A missing cell counts as empty. A row named "A" with file "a.vkr" becomes "A=a.vkr".
        k << metin(0) + QLatin1Char('=') + metin(1);
    }
    m_listeler->Katalog = k;
}

bool TListelerPenceresi::Hazirla() {
    GridiOku();
    // Rows are 1-based for TListeler. With no current row, currentRow() is -1 and 0 is passed.
    const int satir = ValueListEditor1->currentRow() + 1;
    if (m_listeler->SatirHazirla(satir)) return true;
    // A refused template gets an information box, and any other failure shows Hata.
    if (m_listeler->Reddedildi)
        QMessageBox::information(this, QStringLiteral("Tamam"), QStringLiteral("Uygun olmayan rapor dosyası"));
    else
        Uyar(m_listeler->Hata);
    return false;
}

void TListelerPenceresi::Duzenle() {
    if (!Hazirla()) return;
    if (m_tasarla) m_tasarla(this, m_listeler->SablonYolu, m_listeler->Sablon, m_listeler->Veri);
}

void TListelerPenceresi::Goster() {
    if (!Hazirla()) return;
    if (m_onizle) m_onizle(this, m_listeler->Sablon, m_listeler->Veri, m_listeler->RaporAdi);
}

void TListelerPenceresi::Kaydet() {
    // Unsaved grid edits are taken into the catalogue before it is written.
    GridiOku();
    try {
        m_listeler->KatalogKaydet();
    } catch (const EdbError &e) {
        Uyar(e.Message);
    }
}

// The grid is rewritten only after the defaults load, and this discards any unsaved edits in it.
void TListelerPenceresi::Varsayilan() {
    if (!m_listeler->VarsayilanYukle()) {
        Uyar(m_listeler->Hata);
        return;
    }
    GrideYaz();
}
