// Decodes a picture off the page's thread and sends its rows back in
// strips: 8-bit RGBA, straight alpha, the file's own colour values.
// Forms that seldom carry an EXIF orientation go through WebCodecs'
// ImageDecoder, whose frames keep alpha unpremultiplied; the others (and
// any browser without it) through createImageBitmap and a canvas, which turn
// the picture upright as the browser shows it but keep colours premultiplied.
'use strict';
const StripBytes = 1 << 20;
const StraightTypes = ['image/png', 'image/gif', 'image/bmp', 'image/webp'];
// The frame layouts the core reads (WebGlue's muravaRowsBegin takes these names).
const FrameLayouts = ['RGBA', 'RGBX', 'BGRA', 'BGRX'];

// The decoded frame's own bytes, as the decoder left them (Chromium's
// conversion to another format on copy goes through premultiplied alpha),
// sent in strips in the frame's own layout, which the core reads as it is;
// false when this way does not serve.
async function straightPixels(blob, type) {
  if (!StraightTypes.includes(type) || !('ImageDecoder' in self) || !await ImageDecoder.isTypeSupported(type)) return false;
  const decoder = new ImageDecoder({ data: await blob.arrayBuffer(), type, premultiplyAlpha: 'none', colorSpaceConversion: 'none' });
  try {
    const { image } = await decoder.decode({ frameIndex: 0 });
    try {
      if (!FrameLayouts.includes(image.format) || image.visibleRect.x || image.visibleRect.y) return false;
      const width = image.codedWidth, height = image.codedHeight;
      // Each strip copied out of the frame as it is sent, so the page takes
      // one while the next is copied.
      await send(width, height, image.format, async (y, rows) => {
        const data = new Uint8Array(width * rows * 4);
        await image.copyTo(data, { rect: { x: 0, y, width, height: rows }, layout: [{ offset: 0, stride: width * 4 }] });
        return data;
      });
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

// The picture's size and layout, then its rows in strips, each buffer
// handed over rather than copied.
let begun = false;  // once the page has the picture's size, a failure is the picture's
async function send(width, height, layout, rowsOf) {
  begun = true;
  self.postMessage({ width, height, layout });
  if (!width || !height) return;
  const strip = Math.max(1, Math.floor(StripBytes / (width * 4)));
  for (let y = 0; y < height; y += strip) {
    const rows = Math.min(strip, height - y);
    const data = await rowsOf(y, rows);
    self.postMessage({ y, rows, data }, [data.buffer]);
  }
  self.postMessage({ done: true });
}

self.onmessage = async ({ data: { blob, type } }) => {
  if (await straightPixels(blob, type).catch(() => false)) return;
  if (begun) {
    self.postMessage({ failed: true });
    return;
  }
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
  await send(width, height, 'RGBA', async (y, rows) => g.getImageData(0, y, width, rows).data);
};
