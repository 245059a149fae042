// Decodes a picture off the page's thread and sends its rows back in
// strips: 8-bit RGBA, straight alpha, the file's own colour values.
// Forms that seldom carry an EXIF orientation go through WebCodecs'
// ImageDecoder, whose frames keep alpha unpremultiplied; the others (and
// any browser without it) through createImageBitmap and a canvas, which turn
// the picture upright as the browser shows it but keep colours premultiplied.
'use strict';
const StripBytes = 1 << 20;
const StraightTypes = ['image/png', 'image/gif', 'image/bmp', 'image/webp'];

// The decoded frame's own bytes, as the decoder left them (Chromium's
// conversion to another format on copy goes through premultiplied alpha),
// sent in strips; false when this way does not serve.
async function straightPixels(blob, type) {
  if (!StraightTypes.includes(type) || !('ImageDecoder' in self) || !await ImageDecoder.isTypeSupported(type)) return false;
  const decoder = new ImageDecoder({ data: await blob.arrayBuffer(), type, premultiplyAlpha: 'none', colorSpaceConversion: 'none' });
  try {
    const { image } = await decoder.decode({ frameIndex: 0 });
    try {
      const layout = { RGBA: [0, 1, 2, 3], RGBX: [0, 1, 2, -1], BGRA: [2, 1, 0, 3], BGRX: [2, 1, 0, -1] }[image.format];
      if (!layout || image.visibleRect.x || image.visibleRect.y) return false;
      const width = image.codedWidth, height = image.codedHeight;
      const raw = new Uint8Array(image.allocationSize());
      const [plane] = await image.copyTo(raw);
      const [r, g, b, a] = layout;
      // Each strip made as it is sent, so the page takes one while the next is made.
      const rowsOf = (first, rows) => {
        const data = new Uint8ClampedArray(width * rows * 4);
        for (let y = 0; y < rows; ++y) {
          let i = plane.offset + (first + y) * plane.stride, o = y * width * 4;
          for (let x = 0; x < width; ++x, i += 4, o += 4) {
            data[o] = raw[i + r];
            data[o + 1] = raw[i + g];
            data[o + 2] = raw[i + b];
            data[o + 3] = a < 0 ? 255 : raw[i + a];
          }
        }
        return data;
      };
      send(width, height, rowsOf);
      return true;
    } finally {
      image.close();
    }
  } catch (error) {
    return false;
  } finally {
    decoder.close();
  }
}

function send(width, height, rowsOf) {
  self.postMessage({ width, height });
  if (!width || !height) return;
  const strip = Math.max(1, Math.floor(StripBytes / (width * 4)));
  for (let y = 0; y < height; y += strip) {
    const rows = Math.min(strip, height - y);
    const data = rowsOf(y, rows);
    self.postMessage({ y, rows, data }, [data.buffer]);
  }
  self.postMessage({ done: true });
}

self.onmessage = async ({ data: { blob, type } }) => {
  if (await straightPixels(blob, type).catch(() => false)) return;
  let bitmap;
  try {
    bitmap = await createImageBitmap(blob, { premultiplyAlpha: 'none', colorSpaceConversion: 'none' });
  } catch (error) {
    self.postMessage({ failed: true });
    return;
  }
  const { width, height } = bitmap;
  const surface = new OffscreenCanvas(Math.max(width, 1), Math.max(height, 1));
  const g = surface.getContext('2d', { willReadFrequently: true });
  g.drawImage(bitmap, 0, 0);
  bitmap.close();
  send(width, height, (y, rows) => g.getImageData(0, y, width, rows).data);
};
