/*
 * A modal dialog that shows each named list of a TParamSet in a TValueListEditor, plus the
 * "MemoUnvanlar" list in a plain text editor. Grid edits flow through editorChanged into
 * m_set.SetListe. Changes made by the set come back through OnListeDegisti into refresh, and
 * m_refreshing stops that refresh from being written back to the set. m_saved is a snapshot of all
 * lists, compared to detect unsaved changes. Toolbar work runs through run, which turns exceptions
 * into warning boxes. done commits open edits, asks whether to save, then requires UpdateValues
 * and Denetle before the dialog really closes.
 */
#include "params/ui/fParam.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>
#include <functional>
#include <stdexcept>

#include "params/ParamSet.h"
#include "params/ValFiles.h"
#include "params/ui/ValueListEditor.h"
#include "storage/EdbModule.h"

// The order matters: page creates and registers every editor, and the title and key settings, the
// OnListeDegisti hook and RefreshAll all look editors up by list name.
TParam::TParam(TParamSet &set, QWidget *parent) : QDialog(parent), m_set(set) {
    setObjectName(QStringLiteral("Param"));
    setWindowTitle(set.Caption);
    resize(900, 560);

    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(4, 4, 4, 4);
    m_tools = new QToolBar(this);
    m_tools->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    root->addWidget(m_tools);

    // name becomes the action's objectName, which Action() searches for.
    struct Button {
        const char *name;
        QStyle::StandardPixmap icon;
        QString text, hint;
        std::function<void()> work;
    };
    const Button buttons[] = {
        {"SecCikis", QStyle::SP_DialogCloseButton, QStringLiteral("Çıkış"), QStringLiteral("Çık ve Geri Dön"),
         [this] { close(); }},
        {"SecKaydet", QStyle::SP_DialogSaveButton, QStringLiteral("Kaydet"), QStringLiteral("Tümünü Kaydet"),
         [this] {
             // Failures are already reported inside save, so only a stored set gets this message.
             if (save())
                 QMessageBox::information(this, QStringLiteral("Dikkat"), QStringLiteral("Parametreler kaydedildi."));
         }},
        {"SecYenile", QStyle::SP_BrowserReload, QStringLiteral("Yenile"), QStringLiteral("Dosyadan Yenile"),
         [this] {
             // MarkSaved runs only when the load did not throw, so after a failed load any earlier
             // edits still count as unsaved.
             if (run([this] { m_set.LoadValues(*EdbModule); })) MarkSaved();
         }},
        {"SecGuncelle", QStyle::SP_ArrowDown, QStringLiteral("Güncelle"), QStringLiteral("Değerleri Güncelle"),
         [this] { run([this] { m_set.DonemselGuncelle(); }); }},
        {"SecVarsayilanYap", QStyle::SP_DriveHDIcon, QStringLiteral("Varsayılan"),
         QStringLiteral("Varsayılan olarak kaydet"),
         [this] { run([this] { m_set.DosyaOlarakKaydet(TParamSet::TDosyaTuru::Varsayilan); }); }},
        {"SecDonemselYap", QStyle::SP_FileDialogDetailedView, QStringLiteral("Dönemlik"),
         QStringLiteral("Dönemlik/Aylik olarak kaydet"),
         [this] { run([this] { m_set.DosyaOlarakKaydet(TParamSet::TDosyaTuru::Donemsel); }); }},
    };
    for (const Button &b : buttons) {
        QAction *a = m_tools->addAction(style()->standardIcon(b.icon), b.text);
        a->setObjectName(QString::fromLatin1(b.name));
        a->setToolTip(b.hint);
        a->setStatusTip(b.hint);
        // The dialog is the connection context, so these lambdas run only while the dialog exists.
        connect(a, &QAction::triggered, this, b.work);
        if (QString::fromLatin1(b.name) == QLatin1String("SecCikis")) m_tools->addSeparator();
    }

    m_pages = new QTabWidget(this);
    m_pages->setDocumentMode(true);
    root->addWidget(m_pages, 1);
    using L = QList<QPair<QString, QString>>;
    m_pages->addTab(page(QStringLiteral("Yetkili İsimler"),
                         L{{QStringLiteral("Listedeki İsimler - İmzalar"), QStringLiteral("IsimlerSec")},
                           {QStringLiteral("Özel Kesintiler"), QStringLiteral("OzelKesSec")}}),
                    QStringLiteral("Yetkili İsimler"));
    QWidget *katsayilar =
        page(QStringLiteral("Katsayılar"),
             L{{QStringLiteral("İşlem Katsayıları / Puanları"), QStringLiteral("KatsayilarSec")},
               {QStringLiteral("Özel Katsayılar / Puanlar / Parametreler"), QStringLiteral("OzelPuanlarSec")}});
    m_pages->addTab(katsayilar, QStringLiteral("Katsayılar"));
    m_pages->addTab(page(QStringLiteral("Vergi Oranları"),
                         L{{QStringLiteral("Vergi Dilimleri / Oranları"), QStringLiteral("VergiOranlariSec")},
                           {QStringLiteral("Vergi İadesi Dilimleri / Oranları"), QStringLiteral("IadeOranlariSec")}}),
                    QStringLiteral("Vergi Oranları"));
    m_pages->addTab(page(QStringLiteral("Göstergeler"),
                         L{{QStringLiteral("Aylık Göstergesi / Yevmiye Ücreti"), QStringLiteral("UcrGosTipiSec")},
                           {QStringLiteral("Fark Göstergesi / Mesai Ücreti"), QStringLiteral("UcrFarkTipiSec")}}),
                    QStringLiteral("Göstergeler"));
    m_pages->addTab(page(QStringLiteral("Tazminatlar"),
                         L{{QStringLiteral("Aylık Denge / Ek Taz.Tutarı"), QStringLiteral("EkTazTipiSec")},
                           {QStringLiteral("Fark Denge / Ek Taz.Tutarı"), QStringLiteral("EkFarkTipiSec")},
                           {QStringLiteral("Yab.Dil Taz.Puanları"), QStringLiteral("YabDilTipiSec")}}),
                    QStringLiteral("Tazminatlar"));
    m_pages->addTab(page(QStringLiteral("SGK"),
                         L{{QStringLiteral("SGK Primleri Oranları"), QStringLiteral("SgkOranlariSec")},
                           {QStringLiteral("SGK Esas Kazançtan Muafiyet Tutarları"), QStringLiteral("SgkMuafiyetSec")},
                           {QStringLiteral("1 Günlük Sigortalı Saat Miktarı"), QStringLiteral("GunlukSaatSec")}}),
                    QStringLiteral("SGK"));
    // Only this page passes withMemo, so m_memo is created here and nowhere else.
    m_pages->addTab(page(QStringLiteral("Diğerleri"),
                         L{{QStringLiteral("Aylık Bordrosuna Eklenecekler"), QStringLiteral("EklenecekSec")},
                           {QStringLiteral("Ücret Türleri ve Kodları"), QStringLiteral("UcretTurleriSec")}},
                         true),
                    QStringLiteral("Diğerleri"));
    m_pages->setCurrentWidget(katsayilar);

    // These lookups rely on the list names registered by the page calls above.
    m_editors.value(QStringLiteral("OzelKesSec"))->SetTitles(QStringLiteral("Değişken"), QStringLiteral("Yeni Adı"));
    // Only these five grids let rows be added, deleted or renamed; all the others change values
    // only.
    for (const QString &l :
         {QStringLiteral("UcrGosTipiSec"), QStringLiteral("UcrFarkTipiSec"), QStringLiteral("EkTazTipiSec"),
          QStringLiteral("EkFarkTipiSec"), QStringLiteral("YabDilTipiSec")})
        m_editors.value(l)->SetKeysEditable(true);

    // An empty list name from the set means every list changed.
    m_set.OnListeDegisti = [this](const QString &liste) {
        if (liste.isEmpty())
            RefreshAll();
        else
            refresh(liste);
    };
    // The freshly shown lists become the saved state, so opening the window alone never counts as
    // a change.
    RefreshAll();
    MarkSaved();
}

// Clears the callback so the set no longer holds one that captures this dialog.
TParam::~TParam() { m_set.OnListeDegisti = nullptr; }

QAction *TParam::Action(const QString &name) const { return m_tools->findChild<QAction *>(name); }

// Each grid reports its edits by its list name. The two SGK grids also forward cell selection to
// the set, with the row 1-based.
QWidget *TParam::listBox(const QString &label, const QString &liste) {
    auto *box = new QWidget;
    auto *v = new QVBoxLayout(box);
    v->setContentsMargins(0, 0, 0, 0);
    auto *l = new QLabel(label, box);
    l->setStyleSheet(QStringLiteral("font-weight: bold;"));
    v->addWidget(l);
    auto *ed = new TValueListEditor(box);
    ed->setObjectName(liste);
    v->addWidget(ed, 1);
    m_editors.insert(liste, ed);
    connect(ed, &TValueListEditor::ListChanged, this, [this, liste] { editorChanged(liste); });
    if (liste == QLatin1String("SgkOranlariSec"))
        connect(ed, &TValueListEditor::CellSelected, this,
                [this](int row, int column) { m_set.SgkOranlariHucreSecildi(row, column); });
    if (liste == QLatin1String("SgkMuafiyetSec"))
        connect(ed, &TValueListEditor::CellSelected, this, [this](int, int) { m_set.SgkMuafiyetHucreSecildi(); });
    return box;
}

QWidget *TParam::page(const QString &title, const QList<QPair<QString, QString>> &lists, bool withMemo) {
    auto *w = new QWidget;
    w->setObjectName(title);
    auto *h = new QHBoxLayout(w);
    h->setContentsMargins(6, 6, 6, 6);
    // The three-list SGK page gets a 3:2 split, with the first list on the left and the other two
    // stacked on the right. Any other list set is laid out side by side or with the memo.
    if (lists.size() == 3 && !withMemo && lists.at(0).second == QLatin1String("SgkOranlariSec")) {
        // The premium rates beside the exemptions and the hours of a day.
        h->addWidget(listBox(lists.at(0).first, lists.at(0).second), 3);
        auto *right = new QVBoxLayout;
        right->addWidget(listBox(lists.at(1).first, lists.at(1).second), 3);
        right->addWidget(listBox(lists.at(2).first, lists.at(2).second), 3);
        h->addLayout(right, 2);
        return w;
    }
    if (withMemo) {
        auto *left = new QVBoxLayout;
        for (const auto &l : lists) left->addWidget(listBox(l.first, l.second), 1);
        h->addLayout(left, 3);
        auto *right = new QVBoxLayout;
        auto *label = new QLabel(QStringLiteral("Personel Ünvanları"), w);
        label->setStyleSheet(QStringLiteral("font-weight: bold;"));
        right->addWidget(label);
        m_memo = new QPlainTextEdit(w);
        m_memo->setObjectName(TParamSet::MemoUnvanlar);
        right->addWidget(m_memo, 1);
        h->addLayout(right, 2);
        // textChanged also fires when refresh calls setPlainText, and m_refreshing keeps that text
        // from being written back to the set.
        connect(m_memo, &QPlainTextEdit::textChanged, this, [this] {
            if (!m_refreshing) m_set.SetListe(TParamSet::MemoUnvanlar, TValueFiles::SplitLines(m_memo->toPlainText()));
        });
        return w;
    }
    for (const auto &l : lists) h->addWidget(listBox(l.first, l.second), 1);
    return w;
}

// The memo is reset only when its text differs, so its cursor stays put. Grids go through
// UpdateStrings for the same reason. A name with no editor is ignored.
void TParam::refresh(const QString &liste) {
    m_refreshing = true;
    if (liste == TParamSet::MemoUnvanlar) {
        const QString text = m_set.Liste(liste).join(QLatin1Char('\n'));
        if (m_memo->toPlainText() != text) m_memo->setPlainText(text);
    } else if (TValueListEditor *ed = m_editors.value(liste)) {
        ed->UpdateStrings(m_set.Liste(liste));
    }
    m_refreshing = false;
}

void TParam::RefreshAll() {
    for (const QString &l : TParamSet::ListeAdlari()) refresh(l);
    setWindowTitle(m_set.Caption);
}

// The whole grid replaces the set's list. Three lists also tell the set afterwards, so it can work
// on the new content.
void TParam::editorChanged(const QString &liste) {
    if (m_refreshing) return;
    m_set.SetListe(liste, m_editors.value(liste)->Strings());
    if (liste == QLatin1String("SgkOranlariSec")) m_set.SgkOranlariDegisti();
    if (liste == QLatin1String("SgkMuafiyetSec")) m_set.SgkMuafiyetDegisti();
    if (liste == QLatin1String("KatsayilarSec")) m_set.KatsayilarDegisti();
}

// Only EdbError and std::exception are caught and shown; anything else propagates. The title is
// refreshed in every case, because the work may change Caption.
bool TParam::run(const std::function<void()> &work) {
    bool ok = false;
    try {
        work();
        ok = true;
    } catch (const EdbError &e) {
        QMessageBox::warning(this, QStringLiteral("Dikkat"), e.Message);
    } catch (const std::exception &e) {
        QMessageBox::warning(this, QStringLiteral("Dikkat"), QString::fromUtf8(e.what()));
    }
    setWindowTitle(m_set.Caption);
    return ok;
}

// Taken from the set, not the widgets, so an edit counts only once it has reached the set.
QMap<QString, QStringList> TParam::lists() const {
    QMap<QString, QStringList> l;
    for (const QString &ad : TParamSet::ListeAdlari()) l.insert(ad, m_set.Liste(ad));
    return l;
}

void TParam::MarkSaved() { m_saved = lists(); }

bool TParam::HasUnsavedChanges() const { return lists() != m_saved; }

// Committing open edits first pushes typed text through cellChanged and editorChanged into the
// set. stored stays false when validation finds errors or anything throws, so MarkSaved runs only
// after SaveValues succeeds.
bool TParam::save() {
    for (TValueListEditor *ed : std::as_const(m_editors)) ed->CommitEdit();
    bool stored = false;
    run([this, &stored] {
        m_set.UpdateValues();
        // A set the calculation would refuse is not stored over the year's.
        const QStringList hatalar = m_set.Denetle();
        if (!hatalar.isEmpty()) {
            QMessageBox::warning(this, QStringLiteral("Dikkat"),
                                 QStringLiteral("Parametreler kaydedilmedi:\n") + hatalar.join('\n'));
            return;
        }
        m_set.SaveValues(*EdbModule);
        stored = true;
    });
    if (stored) MarkSaved();
    return stored;
}

// Cancel, or Yes with a failed save, keeps the window open. No copies the saved snapshot back into
// the set and redraws the grids.
void TParam::done(int result) {
    // An edit still open in a grid belongs to the lists before they are copied.
    for (TValueListEditor *ed : std::as_const(m_editors)) ed->CommitEdit();
    if (HasUnsavedChanges()) {
        QMessageBox box(QMessageBox::Question, QStringLiteral("Dikkat"),
                        QStringLiteral("Değişiklikler kaydedilsin mi?"),
                        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, this);
        box.setObjectName(QStringLiteral("KaydedilsinMi"));
        box.button(QMessageBox::Yes)->setText(QStringLiteral("&Evet"));
        box.button(QMessageBox::No)->setText(QStringLiteral("&Hayır"));
        box.button(QMessageBox::Cancel)->setText(QStringLiteral("&Vazgeç"));
        box.setDefaultButton(QMessageBox::Yes);
        box.setEscapeButton(QMessageBox::Cancel);
        const int answer = box.exec();
        if (answer == QMessageBox::Cancel) return;
        if (answer == QMessageBox::Yes && !save()) return;
        if (answer == QMessageBox::No) {
            // The run keeps working with the stored values, not the discarded ones.
            const QMap<QString, QStringList> saved = m_saved;
            for (auto it = saved.cbegin(); it != saved.cend(); ++it) m_set.SetListe(it.key(), it.value());
            RefreshAll();
        }
    }
    // UpdateValues runs on every path that gets this far, whatever the answer was.
    m_set.UpdateValues();
    setWindowTitle(m_set.Caption);
    // The clerk sees what is wrong and keeps the window, and the edits, to
    // correct it; closing anyway leaves a set that no run will take.
    const QStringList hatalar = m_set.Denetle();
    // The warning defaults to No, and only an explicit Yes closes with errors left in place.
    if (!hatalar.isEmpty() &&
        QMessageBox::warning(this, QStringLiteral("Dikkat"),
                             QStringLiteral("Bu parametrelerle hesaplama yapılamaz:\n") + hatalar.join('\n') +
                                 QStringLiteral("\n\nDüzeltmeden kapatılsın mı?"),
                             QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes)
        return;
    QDialog::done(result);
}

// QPointer turns null if the dialog is destroyed, and the next call then builds a new one. The
// parent comes from the call that creates the dialog.
void ShowParamWindow(QWidget *parent) {
    static QPointer<TParam> window;
    if (!window) window = new TParam(ParamSetGetir(), parent);
    window->RefreshAll();
    // The lists as loaded are what a close without saving goes back to.
    window->MarkSaved();
    window->exec();
}
