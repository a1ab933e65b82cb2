/*
 * Builds the "Banka Listeleri" dialog from its settings and turns its ticks into a TOdentiSecimi
 * through Secim. Tamam takes that selection and its lower heading first, then rebuilds the payment
 * table through OdemeTransferi while the year lock is held. After a successful transfer it either
 * opens the bank file window, with columns shown according to the selection, or hands the chosen
 * list to RaporGoster, and then closes. A failed transfer is reported through Hata and leaves the
 * dialog open.
 */
#include "exports/ui/fOdentiListesi.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "components/Turler.h"
#include "exports/ui/fBankOdeListesi.h"
#include "storage/EdbModule.h"
#include "storage/YilKilidi.h"

// The custom hint with only the title hint turns off Qt's default title-bar buttons.
TOdentiListesi::TOdentiListesi(TEdbModule &module, TOdentiAyarlari ayarlar, QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      m_module(module),
      m_ayar(std::move(ayarlar)) {
    setObjectName(QStringLiteral("OdentiListesi"));
    setWindowTitle(QStringLiteral("Banka Listeleri"));
    Hata = [](QWidget *p, const QString &m) { QMessageBox::warning(p, QStringLiteral("Dikkat"), m); };

    auto *kok = new QVBoxLayout(this);
    auto *tip = new QGroupBox(QStringLiteral("Liste &Tipi"));
    auto *tipL = new QVBoxLayout(tip);
    NetListe = new QRadioButton(QStringLiteral("Net Ödenti Listesi"));
    NetListe->setObjectName(QStringLiteral("NetListe"));
    KesListe = new QRadioButton(QStringLiteral("Kes.Ödenti Listesi"));
    KesListe->setObjectName(QStringLiteral("KesListe"));
    NetListe->setChecked(true);
    tipL->addWidget(NetListe);
    tipL->addWidget(KesListe);
    for (int i = 0; i < 4; ++i) {
        const QString ad = ParametreSatiri(m_ayar.OzelKesSec, 3 * i + 1);
        CheckOzelKes[i] = new QCheckBox(ad.isEmpty() ? QStringLiteral("Özel Kesinti-%1").arg(i + 1) : ad);
        CheckOzelKes[i]->setObjectName(QStringLiteral("CheckOzel%1Kes").arg(i + 1));
        // They start disabled because the net list is the checked default.
        CheckOzelKes[i]->setEnabled(false);
        tipL->addWidget(CheckOzelKes[i]);
    }
    kok->addWidget(tip);
    // Leaving the deduction list clears the special-deduction ticks, so none stays chosen while it
    // cannot be changed.
    connect(KesListe, &QRadioButton::toggled, this, [this](bool kes) {
        for (QCheckBox *c : CheckOzelKes) {
            if (!kes) c->setChecked(false);
            c->setEnabled(kes);
        }
    });

    auto *hangi = new QGroupBox(QStringLiteral("&Hangileri için düzenlenecek"));
    auto *hangiL = new QVBoxLayout(hangi);
    const auto kutu = [hangiL](const QString &ad, const QString &baslik) {
        auto *c = new QCheckBox(baslik);
        c->setObjectName(ad);
        hangiL->addWidget(c);
        return c;
    };
    AylikUcret = kutu(QStringLiteral("AylikUcret"), QStringLiteral("Aylık Ücret Bordrosu"));
    AylikFarki = kutu(QStringLiteral("AylikFarki"), QStringLiteral("Aylık Farkı Bordrosu"));
    DersUcreti = kutu(QStringLiteral("DersUcreti"), QStringLiteral("Ders Ücreti Bordrosu"));
    GunlukUcret = kutu(QStringLiteral("GunlukUcret"), QStringLiteral("Günlük Ücret Bordrosu"));
    EgtOdenegi = kutu(QStringLiteral("EgtOdenegi"), QStringLiteral("Özel Ödenek Bordrosu"));
    EkOdemeler = kutu(QStringLiteral("EkOdemeler"), QStringLiteral("Ek Ödemeler Bordrosu"));
    kok->addWidget(hangi);
    // The first state of the calculation ticks comes from the settings' list type, with false as
    // the second argument to SecimTuruyle.
    const TOdentiSecimi ilk = TOdentiSecimi::SecimTuruyle(m_ayar.Secim.IslemTipi, false);
    GunlukUcret->setChecked(ilk.Turler[IslemTipiGunluk]);
    AylikUcret->setChecked(ilk.Turler[IslemTipiAylik]);
    AylikFarki->setChecked(ilk.Turler[IslemTipiFark]);
    DersUcreti->setChecked(ilk.Turler[IslemTipiUcret]);
    EgtOdenegi->setChecked(ilk.Turler[IslemTipiOdenek]);
    EkOdemeler->setChecked(ilk.Turler[IslemTipiEkOdeme]);

    MaasDisketi = new QCheckBox(QStringLiteral("Maaş Disketi oluştur"));
    MaasDisketi->setObjectName(QStringLiteral("MaasDisketi"));
    kok->addWidget(MaasDisketi);

    auto *dugmeler = new QHBoxLayout;
    BtnListele = new QPushButton(QStringLiteral("&Tamam"));
    BtnListele->setObjectName(QStringLiteral("BtnListele"));
    BtnVazgec = new QPushButton(QStringLiteral("&Vazgeç"));
    BtnVazgec->setObjectName(QStringLiteral("BtnVazgec"));
    dugmeler->addStretch();
    for (QPushButton *b : {BtnListele, BtnVazgec}) {
        b->setFixedSize(75, 25);
        dugmeler->addWidget(b);
    }
    // Enter on the dialog triggers Tamam.
    BtnListele->setDefault(true);
    kok->addLayout(dugmeler);
    connect(BtnListele, &QPushButton::clicked, this, [this] { Tamam(); });
    connect(BtnVazgec, &QPushButton::clicked, this, &QDialog::reject);
}

TOdentiSecimi TOdentiListesi::Secim() const {
    TOdentiSecimi s;
    s.Turler[IslemTipiGunluk] = GunlukUcret->isChecked();
    s.Turler[IslemTipiAylik] = AylikUcret->isChecked();
    s.Turler[IslemTipiFark] = AylikFarki->isChecked();
    s.Turler[IslemTipiUcret] = DersUcreti->isChecked();
    s.Turler[IslemTipiOdenek] = EgtOdenegi->isChecked();
    s.Turler[IslemTipiEkOdeme] = EkOdemeler->isChecked();
    s.KesListe = KesListe->isChecked();
    // Ozel is indexed 1 to 4, and a tick counts only while the deduction list is chosen.
    for (int i = 0; i < 4; ++i) s.Ozel[i + 1] = s.KesListe && CheckOzelKes[i]->isChecked();
    s.MaasDisketi = MaasDisketi->isChecked();
    // The trial flag comes from the settings, not from a widget.
    s.Deneme = m_ayar.Secim.Deneme();
    return s;
}

bool TOdentiListesi::OdemeTransferi() {
    try {
        // Runs and renumbering of the year wait for the payment table, as it waits for them.
        TYilKilidi kilit(m_module, QStringLiteral("Ödeme listesi"));
        ::OdemeTransferi(m_module.DBYearDir, Secim(), m_ayar.IslemTarihi.month(), m_ayar.OzelKesSec);
    } catch (const EdbError &e) {
        if (Hata) Hata(this, e.Message);
        return false;
    }
    return true;
}

void TOdentiListesi::Tamam() {
    // The selection and its heading are taken before the transfer, so both describe the same
    // ticks.
    const TOdentiSecimi s = Secim();
    const QString altBaslik = OdentiAltBasligi(s);
    if (!OdemeTransferi()) return;
    // OdentiSonrasi decides from the selection whether the bank window or a report follows.
    const TOdentiSonrasi sonra = OdentiSonrasi(s);
    if (sonra == TOdentiSonrasi::BankaDisketi) {
        // The bank window gets the same data directory, date and special-deduction list, and runs
        // modally on the stack.
        TBankOdeListesi w(m_module, TBankOdeAyarlari{m_ayar.PrgDataDir, m_ayar.IslemTarihi, m_ayar.OzelKesSec}, this);
        w.DosyaAc = DosyaAc;
        // The amount column shows only for the deduction list; each special-deduction column
        // follows its own tick.
        w.SutunGoster(QStringLiteral("OdeTutari"), s.KesListe);
        for (int i = 1; i <= 4; ++i) w.SutunGoster(QStringLiteral("Ozel%1Kes").arg(i), s.Ozel[i]);
        // A set BankaPenceresi replaces exec, so the caller drives the window instead.
        if (BankaPenceresi)
            BankaPenceresi(w);
        else
            w.exec();
    } else if (RaporGoster) {
        // OdentiRaporIslemi gives the catalogue item for the chosen list.
        RaporGoster(this, OdentiRaporIslemi(sonra), altBaslik);
    }
    // The dialog is accepted after either branch, also when RaporGoster is unset.
    accept();
}
