#pragma once

#include <QDialog>
#include <QImage>

#include <array>
#include <memory>

#include "imaging/ConvertPicture.h"
#include "imaging/ImportOptionTable.h"
#include "imaging/ReducedCopy.h"
#include "imaging/Srgb8Image.h"

class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QDialogButtonBox;
class PadPalette;
struct Picture;
class Renderer;

// How a picture is imported: one control for each row of the import option
// table (fit, pad colour, match terms, dithering and its strength, the
// picture adjustments), with the 32 x 24 result shown live in both views
// side by side, what a Spectrum shows and the flat colours the painter
// shows, and the picture itself beside them. The previews work from a copy
// of the picture reduced once, so they keep up on any size of photograph;
// OK hands back the options, and the caller converts the whole picture.
class ImportDialog : public QDialog {
    Q_OBJECT
public:
    ImportDialog(const imaging::Srgb8Image& pixels, const imaging::ImportOptions& options, QWidget* parent);
    // From a copy already reduced (by the decoder of a picture file).
    ImportDialog(imaging::ReducedCopy reduced, const imaging::ImportOptions& options, QWidget* parent);
    ~ImportDialog() override;

    imaging::ImportOptions options() const;

    // For the tests.
    QComboBox* choiceBox(imaging::ImportField field) const { return choices_[field]; }
    QDoubleSpinBox* numberBox(imaging::ImportField field) const { return numbers_[field]; }
    QComboBox* fitBox() const { return choiceBox(imaging::ImportFit); }
    QComboBox* matchBox() const { return choiceBox(imaging::ImportMatch); }
    QComboBox* ditherBox() const { return choiceBox(imaging::ImportDither); }
    QDoubleSpinBox* strengthBox() const { return numberBox(imaging::ImportStrength); }
    PadPalette* padPalette() const { return pad_; }
    QLabel* zxPreview() const { return zxPreview_; }
    QLabel* indexedPreview() const { return indexedPreview_; }
    QLabel* sourcePreview() const { return sourcePreview_; }
    QDialogButtonBox* buttons() const { return buttons_; }
    const imaging::CellIndices& previewCells() const { return cells_; }
    const imaging::ReducedCopy& reduced() const { return reduced_; }

private:
    QWidget* controlFor(const imaging::ImportOptionRow& row, const imaging::ImportOptions& options);
    void updatePreview();
    QImage viewImage(bool zx);

    imaging::ReducedCopy reduced_;
    imaging::CellIndices cells_{};
    std::unique_ptr<Picture> preview_;
    std::unique_ptr<Renderer> renderer_;
    std::array<QComboBox*, imaging::ImportOptionTable.size()> choices_{};
    std::array<QDoubleSpinBox*, imaging::ImportOptionTable.size()> numbers_{};
    PadPalette* pad_ = nullptr;
    QLabel* zxPreview_;
    QLabel* indexedPreview_;
    QLabel* sourcePreview_;
    QDialogButtonBox* buttons_;
};
