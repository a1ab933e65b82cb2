/*
 * Edits one default-records table of the root database in a grid. TDatasetGridModel presents the
 * rows of a TEdbDataSource to a QTableView. It reads the row being edited or inserted from the
 * dataset's current buffer, and it stores or cancels that row before the grid moves to another
 * one. TDefKayitlar owns the logic, dataset and source, builds the toolbar, and sends keys,
 * toolbar double clicks and closing through the model, so a pending edit is posted first. Import
 * closes the source while the logic refills the table from its file, then reopens it and resets
 * the model.
 */
#include "records/ui/fDefKayitlar.h"

#include <QAction>
#include <QEvent>
#include <QHeaderView>
#include <QIcon>
#include <QKeyEvent>
#include <QMessageBox>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

#include "components/ui/AracKomutlari.h"
#include "records/ui/KayitPenceresi.h"

TDatasetGridModel::TDatasetGridModel(TEdbDataSource &source, QObject *parent)
    : QAbstractTableModel(parent), m_source(source) {
    // Only whole-row changes reset the model, so the view re-reads counts and cells straight from
    // the dataset. Single-cell changes made here are announced by setData through dataChanged.
    m_sub = m_source.Subscribe([this](TDataChange change, const QString &) {
        if (change == TDataChange::Rows) {
            beginResetModel();
            endResetModel();
        }
    });
}

bool TDatasetGridModel::inserting() const { return m_source.Dataset().state() == TEdbDataset::State::Insert; }

int TDatasetGridModel::rowCount(const QModelIndex &parent) const {
    if (parent.isValid() || !m_source.Active()) return 0;
    // A row being inserted is not yet counted, so it appears as one extra row after the stored
    // ones. For example, 5 stored rows plus an insert show 6 rows, with the new one at row 5.
    return m_source.Dataset().RecordCount() + (inserting() ? 1 : 0);
}

int TDatasetGridModel::columnCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : int(m_source.Dataset().Definition().Columns.size());
}

QVariant TDatasetGridModel::data(const QModelIndex &index, int role) const {
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole)) return QVariant();
    TEdbDataset &ds = m_source.Dataset();
    const QString field = ds.Definition().Columns[index.column()].Name;
    // The inserted row (row RecordCount) and the row under edit (row RecNo) are read from the
    // dataset's current values, so typed but unstored text shows. Every other row is read by
    // position.
    const bool current = (inserting() && index.row() == ds.RecordCount()) ||
                         (ds.state() == TEdbDataset::State::Edit && index.row() == ds.RecNo());
    return current ? ds.Value(field) : ds.ValueAt(index.row(), field);
}

QVariant TDatasetGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) return QVariant();
    // Row headers are numbered from 1.
    if (orientation == Qt::Vertical) return section + 1;
    return m_source.Dataset().Definition().Columns.value(section).Name;
}

Qt::ItemFlags TDatasetGridModel::flags(const QModelIndex &index) const {
    // Every cell is editable, including the insertion row.
    return QAbstractTableModel::flags(index) | Qt::ItemIsEditable;
}

bool TDatasetGridModel::GoTo(int row) {
    TEdbDataset &ds = m_source.Dataset();
    // In Browse state this is simply the current row, so moving onto it does nothing.
    const int editing = inserting() ? ds.RecordCount() : ds.RecNo();
    if (row == editing) return true;
    // An open edit or insert is cancelled when nothing changed and stored otherwise. A refused
    // store returns false and keeps the edit open.
    if (ds.state() == TEdbDataset::State::Edit || inserting()) {
        if (!ds.Modified()) {
            m_source.Cancel();
        } else if (!Post()) {
            return false;
        }
    }
    // Targets outside the stored rows, such as -1 from Append or the insertion row itself, only
    // finish the edit and leave the current row where it is.
    if (row >= 0 && row < ds.RecordCount()) m_source.SetCurrentRow(row);
    return true;
}

bool TDatasetGridModel::setData(const QModelIndex &index, const QVariant &value, int role) {
    if (!index.isValid() || role != Qt::EditRole) return false;
    TEdbDataset &ds = m_source.Dataset();
    const ColumnDef &col = ds.Definition().Columns[index.column()];
    QVariant v;
    // SutunDegeri converts the typed text for this column into v and returns a message when the
    // text does not fit. A message stops the edit before any row is touched.
    const QString hata = SutunDegeri(col, value.toString(), v);
    if (!hata.isEmpty()) {
        if (OnError) OnError(hata + QLatin1Char('.'));
        return false;
    }
    // Moving first stores or cancels an edit on another row. If that store is refused, the typed
    // value is dropped.
    if (!GoTo(index.row())) return false;
    if (ds.state() == TEdbDataset::State::Browse) {
        if (m_source.Edit() != TEdbDataset::Result::Ok) return false;  // changed elsewhere: re-read
    }
    ds.SetValue(col.Name, v);
    emit dataChanged(index, index);
    return true;
}

bool TDatasetGridModel::Post() {
    TEdbDataset &ds = m_source.Dataset();
    // When nothing changed, any open edit or insert is cancelled, so an untouched appended row
    // disappears and the call still counts as success.
    if (!ds.Modified()) {
        if (ds.state() != TEdbDataset::State::Browse) m_source.Cancel();
        return true;
    }
    return m_source.Post() == TEdbDataset::Result::Ok;
}

void TDatasetGridModel::Append() {
    // Only one insert is open at a time. GoTo(-1) finishes the current edit, and a refused store
    // stops the append.
    if (inserting()) return;
    if (!GoTo(-1)) return;
    m_source.Insert();
}

// Forces the view to re-read everything, because the source was closed and reopened underneath it.
void TDatasetGridModel::Reload() {
    beginResetModel();
    endResetModel();
}

TDefKayitlar::TDefKayitlar(TEdbDatabase &root, const QString &prgDataDir, const TVarsayilanTur &tur, QWidget *parent)
    : QDialog(parent), m_root(root), m_logic(root, prgDataDir, tur), m_dataset(root, tur.Table), m_source(m_dataset) {
    setWindowTitle(tur.Caption);
    resize(720, 420);
    m_toolBar = new QToolBar(this);
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    TAracKomutlari komut(m_toolBar, this);
    m_cikis = komut.Ekle(QStringLiteral("Cikis"), QStringLiteral("application-exit"), QStringLiteral("Çıkış"),
                         QStringLiteral("Çık ve Geri Dön"), {}, [this] { reject(); });
    m_kaydet = komut.Ekle(QStringLiteral("Kaydet"), QStringLiteral("document-save"), QStringLiteral("Kaydet"),
                          QStringLiteral("Kaydet"), {}, [this] { Kaydet(); });
    m_aktar = komut.Ekle(QStringLiteral("Aktar"), QStringLiteral("document-import"), QStringLiteral("Aktar"),
                         QStringLiteral("Kaynak Dosyadaki Kayıtları Aktar"), {}, [this] { Aktar(); });
    // The filter turns a double click on the toolbar into DosyaYaz; no toolbar command writes the
    // file.
    m_toolBar->installEventFilter(this);

    m_dataset.SetOnUpdateError(true);
    m_dataset.OnError = [this](const QString &m) { hata(m); };
    // Rows are ordered by the primary key columns joined with commas; for example, key columns A
    // and B give "A, B".
    m_dataset.SetOrder(m_dataset.Definition().PrimaryKey.join(QStringLiteral(", ")));
    m_model = new TDatasetGridModel(m_source, this);
    // Said after the grid has closed its editor: a message box inside the
    // commit would leave the view with an editor it no longer owns.
    m_model->OnError = [this](const QString &m) {
        QMetaObject::invokeMethod(
            this, [this, m] { hata(m); }, Qt::QueuedConnection);
    };
    m_grid = new QTableView(this);
    m_grid->setModel(m_model);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectItems);
    m_grid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                            QAbstractItemView::AnyKeyPressed);
    m_grid->horizontalHeader()->setStretchLastSection(true);
    m_grid->installEventFilter(this);
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &cur, const QModelIndex &prev) {
                // Column moves within the same row and invalid indexes are ignored; only a change
                // of row stores the edit.
                if (cur.row() == prev.row() || !cur.isValid()) return;
                // Storing a new row re-reads the rows, which resets the grid's place.
                const QModelIndex back = m_model->GoTo(cur.row()) ? cur : prev;
                // Queued so it runs after the view has finished this change and any reset. It
                // moves only when the grid is not already on the target row, which is the previous
                // row when the store was refused.
                QMetaObject::invokeMethod(
                    this,
                    [this, r = back.row(), c = back.column()] {
                        if (m_grid->currentIndex().row() != r) m_grid->setCurrentIndex(m_model->index(r, c));
                    },
                    Qt::QueuedConnection);
            });

    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    lay->addWidget(m_toolBar);
    lay->addWidget(m_grid);
    // The source is opened through KayitPenceresi::Ac, with hata as the error reporter.
    KayitPenceresi::Ac([this] { m_source.Open(); }, [this](const QString &m) { hata(m); });
}

TDefKayitlar::~TDefKayitlar() {
    // Closing the window closes the root database connection that was passed in.
    KayitPenceresi::Kapat(this, {}, [this] { m_root.Close(); });
}

void TDefKayitlar::hata(const QString &message) { QMessageBox::warning(this, QStringLiteral("Dikkat"), message); }

void TDefKayitlar::Kaydet() {
    m_grid->setFocus();  // ends a cell edit so its text reaches the row
    // Its result is ignored; a refused store leaves the edit open in the grid.
    m_model->Post();
}

void TDefKayitlar::Aktar() {
    // Without a source file the command does nothing and says nothing.
    if (!m_logic.DosyaVar()) return;
    const auto cevap = QMessageBox::question(
        this, QStringLiteral("Dikkat"),
        QStringLiteral(
            "Var olan kayıtlar silinecek ve kaynak\ndosyadaki kayıtlar aktarılacak!\n\nDevam etmek istiyor musunuz?"),
        QMessageBox::Yes | QMessageBox::No);
    if (cevap != QMessageBox::Yes) return;
    // Any unstored edit is dropped and the source is closed before the logic replaces the table,
    // then the source is opened again.
    m_source.Cancel();
    m_source.Close();
    const TAktarimSonucu r = m_logic.DosyadanAktar();
    // A failed reopen is reported, but the model reset and the import result still follow.
    try {
        m_source.Open();
    } catch (const EdbError &e) {
        hata(e.Message);
    }
    m_model->Reload();
    // Errors are shown as a warning; records that were only skipped appear as information. With
    // neither, no message is shown.
    if (!r.Hatalar.isEmpty())
        hata(r.Metin());
    else if (!r.Atlananlar.isEmpty())
        QMessageBox::information(this, QStringLiteral("Dikkat"), r.Metin());
}

void TDefKayitlar::DosyaYaz() {
    // The file is not written while the grid holds an edit that could not be stored.
    if (!m_model->Post()) return;
    try {
        const int n = m_logic.DosyayaYaz();
        QMessageBox::information(this, QStringLiteral("Dikkat"),
                                 QStringLiteral("%1 kayıt \"%2\" dosyasına yazıldı.").arg(n).arg(m_logic.DosyaYolu()));
    } catch (const EdbError &e) {
        hata(e.Message);
    }
    // The grid goes back to the first row whether or not the write succeeded.
    m_source.SetCurrentRow(0);
    if (m_model->rowCount() > 0) m_grid->setCurrentIndex(m_model->index(0, 0));
}

bool TDefKayitlar::eventFilter(QObject *watched, QEvent *event) {
    if (watched == m_toolBar && event->type() == QEvent::MouseButtonDblClick) {
        DosyaYaz();
        return true;
    }
    if (watched == m_grid && event->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(event);
        // The grid counts as being on the last row when the current row is at or past rowCount-1.
        // For example, with 4 rows, row 3 qualifies, and an empty grid with no current cell (-1 >=
        // -1) also qualifies.
        const bool last = m_grid->currentIndex().row() >= m_model->rowCount() - 1;
        if (k->key() == Qt::Key_Insert || (k->key() == Qt::Key_Down && last)) {
            m_model->Append();
            // The new insertion row is always the last row, at index RecordCount.
            m_grid->setCurrentIndex(m_model->index(m_model->rowCount() - 1, 0));
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TDefKayitlar::keyPressEvent(QKeyEvent *event) {
    // Escape closes through reject, which reaches done, so edits are posted even then.
    if (event->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    QDialog::keyPressEvent(event);
}

// Both accept and reject end here. Focus first closes any cell editor so its text reaches the row,
// and the window still closes if the store is refused.
void TDefKayitlar::done(int result) {
    m_grid->setFocus();
    m_model->Post();
    QDialog::done(result);
}
