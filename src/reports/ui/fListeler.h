#pragma once
// The catalogue window "Listeler": the catalogue's names and template files
// in a two-column grid, with the designer, the preview, saving and the
// default catalogue. The preview and the designer are handed in by the
// creator; an empty function does nothing.
#include <QDialog>
#include <functional>
#include <memory>

#include "reports/Listeler.h"

class QTableWidget;
class QPushButton;

class TListelerPencere : public QDialog {
    Q_OBJECT
public:
    using TOnizle = std::function<void(QWidget *parent, const TRaporSablonu &sablon, const TRaporVerisi &veri,
                                       const QString &baslik)>;
    using TTasarla =
        std::function<void(QWidget *parent, const QString &yol, const TRaporSablonu &sablon, const TRaporVerisi &veri)>;

    TListelerPencere(TEdbModule &module, TListelerAyarlari ayarlar, TOnizle onizle = {}, TTasarla tasarla = {},
                     QWidget *parent = nullptr);
    ~TListelerPencere() override;

    TListeler &Listeler() { return *listeler_; }
    QTableWidget *ValueListEditor1 = nullptr;
    QPushButton *BtnDuzenle = nullptr;
    QPushButton *BtnGoster = nullptr;
    QPushButton *BtnKaydet = nullptr;
    QPushButton *BtnDefault = nullptr;
    // The pick list of the file column.
    const QStringList &DosyaListesi() const { return dosyalar_; }

    void Duzenle();
    void Goster();
    void Kaydet();
    void Varsayilan();

private:
    void GrideYaz();
    void GridiOku();
    bool Hazirla();
    void Uyar(const QString &mesaj);

    std::unique_ptr<TListeler> listeler_;
    QString prgDataDir_;
    QStringList dosyalar_;
    TOnizle onizle_;
    TTasarla tasarla_;
};
