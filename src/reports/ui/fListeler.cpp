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
    DosyaSecici(const QStringList &dosyalar, QObject *parent) : QStyledItemDelegate(parent), dosyalar_(dosyalar) {}
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &) const override {
        auto *c = new QComboBox(parent);
        c->setEditable(true);
        c->addItems(dosyalar_);
        // A file picked from the list is taken at once.
        connect(c, &QComboBox::activated, this, [this, c] { emit const_cast<DosyaSecici *>(this)->commitData(c); });
        return c;
    }
    void setEditorData(QWidget *editor, const QModelIndex &index) const override {
        static_cast<QComboBox *>(editor)->setCurrentText(index.data().toString());
    }
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override {
        model->setData(index, static_cast<QComboBox *>(editor)->currentText());
    }

private:
    QStringList dosyalar_;
};
}  // namespace

TListelerPencere::TListelerPencere(TEdbModule &module, TListelerAyarlari ayarlar, TOnizle onizle, TTasarla tasarla,
                                   QWidget *parent)
    : QDialog(parent), prgDataDir_(ayarlar.PrgDataDir), onizle_(std::move(onizle)), tasarla_(std::move(tasarla)) {
    setWindowTitle(QStringLiteral("Listeler"));
    setObjectName(QStringLiteral("Listeler"));
    // Our templates and, for catalogues written by older versions, theirs.
    QDir d(prgDataDir_);
    dosyalar_ = d.entryList({QStringLiteral("*.vkr"), QStringLiteral("*.fr3")}, QDir::Files, QDir::Name);
    listeler_ = std::make_unique<TListeler>(module, std::move(ayarlar));

    ValueListEditor1 = new QTableWidget(0, 2, this);
    ValueListEditor1->setObjectName(QStringLiteral("ValueListEditor1"));
    ValueListEditor1->setHorizontalHeaderLabels(
        {QStringLiteral("Raporun Adı / Açıklaması"), QStringLiteral("Dosya Adı")});
    ValueListEditor1->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    ValueListEditor1->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    ValueListEditor1->verticalHeader()->setVisible(false);
    ValueListEditor1->setSelectionMode(QAbstractItemView::SingleSelection);
    ValueListEditor1->setItemDelegateForColumn(1, new DosyaSecici(dosyalar_, ValueListEditor1));

    const auto dugme = [this](QPushButton *&b, const char *ad, const QString &baslik, void (TListelerPencere::*f)()) {
        b = new QPushButton(baslik, this);
        b->setObjectName(QString::fromLatin1(ad));
        connect(b, &QPushButton::clicked, this, f);
    };
    dugme(BtnDuzenle, "BtnDuzenle", QStringLiteral("Düzenle"), &TListelerPencere::Duzenle);
    dugme(BtnGoster, "BtnGoster", QStringLiteral("Göster"), &TListelerPencere::Goster);
    dugme(BtnKaydet, "BtnKaydet", QStringLiteral("Kaydet"), &TListelerPencere::Kaydet);
    dugme(BtnDefault, "BtnDefault", QStringLiteral("Varsayılan"), &TListelerPencere::Varsayilan);
    auto *dugmeler = new QHBoxLayout;
    for (QPushButton *b : {BtnDuzenle, BtnGoster, BtnKaydet, BtnDefault}) dugmeler->addWidget(b);
    dugmeler->addStretch();
    auto *l = new QVBoxLayout(this);
    l->addWidget(ValueListEditor1);
    l->addLayout(dugmeler);
    resize(640, 560);

    try {
        if (!listeler_->KatalogYukle()) Uyar(listeler_->Hata);
    } catch (const EdbError &e) {
        Uyar(e.Message);
    }
    GrideYaz();
}

TListelerPencere::~TListelerPencere() = default;

void TListelerPencere::Uyar(const QString &mesaj) { QMessageBox::warning(this, QStringLiteral("Dikkat"), mesaj); }

void TListelerPencere::GrideYaz() {
    const QStringList &k = listeler_->Katalog;
    ValueListEditor1->setRowCount(static_cast<int>(k.size()));
    for (int i = 0; i < k.size(); ++i) {
        ValueListEditor1->setItem(i, 0, new QTableWidgetItem(listeler_->KatalogAdi(i + 1)));
        ValueListEditor1->setItem(i, 1, new QTableWidgetItem(listeler_->KatalogDosya(i + 1)));
    }
    if (!k.isEmpty()) ValueListEditor1->setCurrentCell(0, 0);
}

void TListelerPencere::GridiOku() {
    QStringList k;
    for (int i = 0; i < ValueListEditor1->rowCount(); ++i) {
        const auto metin = [&](int c) {
            const QTableWidgetItem *it = ValueListEditor1->item(i, c);
            return it ? it->text() : QString();
        };
        k << metin(0) + QLatin1Char('=') + metin(1);
    }
    listeler_->Katalog = k;
}

bool TListelerPencere::Hazirla() {
    GridiOku();
    const int satir = ValueListEditor1->currentRow() + 1;
    if (listeler_->SatirHazirla(satir)) return true;
    if (listeler_->Reddedildi)
        QMessageBox::information(this, QStringLiteral("Tamam"), QStringLiteral("Uygun olmayan rapor dosyası"));
    else
        Uyar(listeler_->Hata);
    return false;
}

void TListelerPencere::Duzenle() {
    if (!Hazirla()) return;
    if (tasarla_) tasarla_(this, listeler_->SablonYolu, listeler_->Sablon, listeler_->Veri);
}

void TListelerPencere::Goster() {
    if (!Hazirla()) return;
    if (onizle_) onizle_(this, listeler_->Sablon, listeler_->Veri, listeler_->RaporAdi);
}

void TListelerPencere::Kaydet() {
    GridiOku();
    try {
        listeler_->KatalogKaydet();
    } catch (const EdbError &e) {
        Uyar(e.Message);
    }
}

void TListelerPencere::Varsayilan() {
    if (!listeler_->VarsayilanYukle()) {
        Uyar(listeler_->Hata);
        return;
    }
    GrideYaz();
}
