/*
 * Turns the import option table into controls and keeps two previews in step with them. Each
 * control's change signal leads to updatePreview, which reads the controls back through options(),
 * converts the reduced copy, writes the cells into a private Picture and has one Renderer draw
 * them once per view. The same options() gives the caller its answer after OK, so preview and
 * import start from equal settings. Controls are filled before their signals are connected, so the
 * first conversion is the constructor's last step.
 */
#include "app/ImportDialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>

#include "app/PadPalette.h"
#include "forms/ImportFile.h"
#include "model/Palette.h"
#include "model/Picture.h"
#include "pipeline/PictureCells.h"
#include "pipeline/PreviewSink.h"
#include "view/Renderer.h"

namespace {

// The preview shows the ZX screen at its own size, 256 x 192: one pixel of
// the renderer's double-size image for every ZX pixel.
constexpr int PreviewWidth = RgbImage::Width / 2;
constexpr int PreviewHeight = RgbImage::Height / 2;
// The picture itself, fitted into a quarter of that.
constexpr int SourceWidth = PreviewWidth / 2;
constexpr int SourceHeight = PreviewHeight / 2;

// The length is passed along because a string_view need not end in a null character.
QString qText(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

QLabel* previewLabel(const char* toolTip, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setFixedSize(PreviewWidth, PreviewHeight);
    label->setToolTip(QString::fromLatin1(toolTip));
    return label;
}

// The first QImage borrows the copy's bytes, four to a pixel with no padding between rows, so the
// copy must stay alive while it is used. The aspect ratio is kept: a 256 x 128 copy becomes 128 x
// 64 and leaves the rest of the label empty.
QImage sourceImage(const imaging::ReducedCopy& copy) {
    const QImage whole(copy.rgba.data(), copy.width, copy.height, copy.width * 4, QImage::Format_RGBA8888);
    return whole.scaled(SourceWidth, SourceHeight, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

}  // namespace

ImportDialog::ImportDialog(const imaging::Srgb8Image& pixels, const imaging::ImportOptions& options, QWidget* parent)
    : ImportDialog(decode::reducedCopyOf(pixels), options, parent) {}

// The renderer is built on the picture preview_ points to, so preview_ has to be declared before
// renderer_; that also destroys the renderer first.
ImportDialog::ImportDialog(imaging::ReducedCopy reduced, const imaging::ImportOptions& options, QWidget* parent)
    : QDialog(parent), reduced_(std::move(reduced)), preview_(std::make_unique<Picture>()),
      renderer_(std::make_unique<Renderer>(*preview_)) {
    setWindowTitle(QStringLiteral("Import picture"));
    auto* form = new QFormLayout;
    for (const imaging::ImportOptionRow& row : imaging::ImportOptionTable)
        form->addRow(qText(row.label), controlFor(row, options));
    zxPreview_ = previewLabel("ZX view", this);
    indexedPreview_ = previewLabel("mrv view", this);
    sourcePreview_ = new QLabel(this);
    sourcePreview_->setFixedSize(SourceWidth, SourceHeight);
    sourcePreview_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    sourcePreview_->setToolTip(QStringLiteral("Picture"));
    // An empty copy has nothing to scale, and the label stays blank.
    if (reduced_.width > 0) sourcePreview_->setPixmap(QPixmap::fromImage(sourceImage(reduced_)));
    buttons_ = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    frames_ = new QLabel(this);
    frames_->hide();

    auto* layout = new QGridLayout(this);
    // Captioned with the names of the View menu's items.
    layout->addWidget(new QLabel(QStringLiteral("ZX"), this), 0, 0);
    layout->addWidget(new QLabel(QStringLiteral("mrv"), this), 0, 1);
    layout->addWidget(new QLabel(QStringLiteral("Picture"), this), 0, 2);
    layout->addWidget(zxPreview_, 1, 0);
    layout->addWidget(indexedPreview_, 1, 1);
    layout->addWidget(sourcePreview_, 1, 2, Qt::AlignTop);
    layout->addLayout(form, 2, 0, 1, 3);
    layout->addWidget(frames_, 3, 0, 1, 3);
    layout->addWidget(buttons_, 4, 0, 1, 3);
    // The dialog follows its layout's size hint, so it makes room when the frame line is shown and
    // cannot be resized by hand.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(buttons_, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons_, &QDialogButtonBox::rejected, this, &QDialog::reject);
    updatePreview();
}

// Defined here, where Picture and Renderer are complete types, as their unique_ptr members need
// for deletion.
ImportDialog::~ImportDialog() = default;

// A combo box lists a choice's texts in the order of its enum; a number
// takes its range and step from the row.
QWidget* ImportDialog::controlFor(const imaging::ImportOptionRow& row, const imaging::ImportOptions& options) {
    const double value = imaging::importValue(options, row.field);
    switch (row.kind) {
    case imaging::ImportKindChoice: {
        auto* box = new QComboBox(this);
        for (const imaging::ImportChoice& choice : row.choices) {
            box->addItem(qText(choice.text));
            if (!choice.tip.empty()) box->setItemData(box->count() - 1, qText(choice.tip), Qt::ToolTipRole);
        }
        // Connected only after the index is set: filling the box changes the index too, and the
        // preview labels do not exist yet.
        box->setCurrentIndex(static_cast<int>(value));
        connect(box, &QComboBox::currentIndexChanged, this, &ImportDialog::updatePreview);
        choices_[row.field] = box;
        return box;
    }
    case imaging::ImportKindColour:
        pad_ = new PadPalette(static_cast<int>(value), this);
        connect(pad_, &PadPalette::indexChanged, this, &ImportDialog::updatePreview);
        return pad_;
    case imaging::ImportKindNumber: break;
    }
    auto* box = new QDoubleSpinBox(this);
    box->setRange(row.minimum, row.maximum);
    box->setSingleStep(row.step);
    box->setDecimals(row.decimals);
    // The value goes in after range and decimals, since a spin box clamps and rounds what it is
    // given.
    box->setValue(value);
    connect(box, &QDoubleSpinBox::valueChanged, this, &ImportDialog::updatePreview);
    numbers_[row.field] = box;
    return box;
}

imaging::ImportOptions ImportDialog::options() const {
    imaging::ImportOptions o;
    // The pad palette is read only for a colour row, for which controlFor has already created it.
    for (const imaging::ImportOptionRow& row : imaging::ImportOptionTable) {
        double value = 0;
        if (choices_[row.field]) value = choices_[row.field]->currentIndex();
        else if (numbers_[row.field]) value = numbers_[row.field]->value();
        else if (row.kind == imaging::ImportKindColour) value = pad_->index();
        imaging::setImportValue(o, row.field, value);
    }
    return o;
}

void ImportDialog::showFrameCount(int frames) {
    frames_->setText(QStringLiteral("The picture has %1 frames; this imports the first. murava-convert turns them into an animation tape.").arg(frames));
    frames_->setVisible(frames > 1);
}

void ImportDialog::updatePreview() {
    const imaging::ImportOptions o = options();
    // Without dithering the strength box is greyed but keeps its value.
    strengthBox()->setEnabled(o.dither != imaging::DitherNone);
    cells_ = decode::convertPicture(reduced_.view(), o);
    setCellIndices(*preview_, cells_);
    zxPreview_->setPixmap(QPixmap::fromImage(viewImage(true)));
    indexedPreview_->setPixmap(QPixmap::fromImage(viewImage(false)));
}

// Both views come from the same renderer, so the pixels are copied out before the next call
// redraws them. Every second pixel of every second row is taken: preview pixel (255, 191) reads
// (510, 382).
QImage ImportDialog::viewImage(bool zx) {
    renderer_->viewMode = zx ? ViewZx : ViewIndexed;
    renderer_->redrawView();
    const RgbImage& render = renderer_->renderImage();
    QImage image(PreviewWidth, PreviewHeight, QImage::Format_RGB32);
    for (int y = 0; y < PreviewHeight; ++y) {
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
        const Pixel* in = render.row(2 * y);
        for (int x = 0; x < PreviewWidth; ++x) out[x] = in[2 * x];
    }
    return image;
}
