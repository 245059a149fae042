#include "app/ImportDialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QSpinBox>

#include "files/ImportFile.h"
#include "model/Palette.h"
#include "model/Picture.h"
#include "view/Renderer.h"

namespace {

// The preview shows the ZX screen at its own size, 256 x 192: one pixel of
// the renderer's double-size image for every ZX pixel.
constexpr int PreviewWidth = RgbImage::Width / 2;
constexpr int PreviewHeight = RgbImage::Height / 2;

QComboBox* choiceBox(std::initializer_list<const char*> texts, int current, QWidget* parent) {
    auto* box = new QComboBox(parent);
    for (const char* text : texts) box->addItem(QString::fromLatin1(text));
    box->setCurrentIndex(current);
    return box;
}

QLabel* previewLabel(const char* toolTip, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setFixedSize(PreviewWidth, PreviewHeight);
    label->setToolTip(QString::fromLatin1(toolTip));
    return label;
}

}  // namespace

ImportDialog::ImportDialog(const imaging::Srgb8Image& pixels, const imaging::ImportOptions& options, QWidget* parent)
    : QDialog(parent), pixels_(pixels), preview_(std::make_unique<Picture>()),
      renderer_(std::make_unique<Renderer>(*preview_)) {
    setWindowTitle(QStringLiteral("Import picture"));
    // The choice boxes list the enum values in their order.
    fit_ = choiceBox({"Crop to fill", "Pad", "Stretch"}, options.fit, this);
    pad_ = new QSpinBox(this);
    pad_->setRange(0, palette::EntryCount - 1);
    pad_->setValue(options.padIndex);
    match_ = choiceBox({"As a Spectrum shows it", "Display colours"}, options.match, this);
    dither_ = choiceBox({"None", "Error diffusion"}, options.dither, this);
    strength_ = new QDoubleSpinBox(this);
    strength_->setRange(0, 1);
    strength_->setSingleStep(0.1);
    strength_->setDecimals(2);
    strength_->setValue(options.strength);
    zxPreview_ = previewLabel("ZX view", this);
    indexedPreview_ = previewLabel("mrv view", this);
    buttons_ = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    frames_ = new QLabel(this);
    frames_->hide();

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Fit:"), fit_);
    form->addRow(QStringLiteral("Pad colour:"), pad_);
    form->addRow(QStringLiteral("Match:"), match_);
    form->addRow(QStringLiteral("Dither:"), dither_);
    form->addRow(QStringLiteral("Strength:"), strength_);
    auto* layout = new QGridLayout(this);
    // Captioned with the names of the View menu's items.
    layout->addWidget(new QLabel(QStringLiteral("ZX"), this), 0, 0);
    layout->addWidget(new QLabel(QStringLiteral("mrv"), this), 0, 1);
    layout->addWidget(zxPreview_, 1, 0);
    layout->addWidget(indexedPreview_, 1, 1);
    layout->addLayout(form, 2, 0, 1, 2);
    layout->addWidget(frames_, 3, 0, 1, 2);
    layout->addWidget(buttons_, 4, 0, 1, 2);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(buttons_, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons_, &QDialogButtonBox::rejected, this, &QDialog::reject);
    for (QComboBox* box : {fit_, match_, dither_})
        connect(box, &QComboBox::currentIndexChanged, this, &ImportDialog::updatePreview);
    connect(pad_, &QSpinBox::valueChanged, this, &ImportDialog::updatePreview);
    connect(strength_, &QDoubleSpinBox::valueChanged, this, &ImportDialog::updatePreview);
    updatePreview();
}

ImportDialog::~ImportDialog() = default;

imaging::ImportOptions ImportDialog::options() const {
    imaging::ImportOptions o;
    o.fit = static_cast<imaging::FitMode>(fit_->currentIndex());
    o.padIndex = pad_->value();
    o.match = static_cast<imaging::MatchTerms>(match_->currentIndex());
    o.dither = static_cast<imaging::DitherMode>(dither_->currentIndex());
    o.strength = static_cast<float>(strength_->value());
    return o;
}

void ImportDialog::showFrameCount(int frames) {
    frames_->setText(QStringLiteral("The picture has %1 frames; this imports the first. murava-convert turns them into an animation tape.").arg(frames));
    frames_->setVisible(frames > 1);
}

void ImportDialog::updatePreview() {
    const imaging::ImportOptions o = options();
    strength_->setEnabled(o.dither == imaging::DitherDiffuse);
    cells_ = imaging::convertPicture(pixels_, o);
    setCellIndices(*preview_, cells_);
    zxPreview_->setPixmap(QPixmap::fromImage(viewImage(true)));
    indexedPreview_->setPixmap(QPixmap::fromImage(viewImage(false)));
}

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
