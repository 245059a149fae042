// Decodes a picture off the page's thread and sends its rows back in
// strips: straight alpha, the file's own colour values, 8-bit RGBA.
'use strict';
const StripBytes = 1 << 20;

self.onmessage = async (event) => {
  let bitmap;
  try {
    bitmap = await createImageBitmap(event.data, { premultiplyAlpha: 'none', colorSpaceConversion: 'none' });
  } catch (error) {
    self.postMessage({ failed: true });
    return;
  }
  const { width, height } = bitmap;
  self.postMessage({ width, height });
  if (!width || !height) return;
  const surface = new OffscreenCanvas(width, height);
  const g = surface.getContext('2d', { willReadFrequently: true });
  g.drawImage(bitmap, 0, 0);
  bitmap.close();
  const strip = Math.max(1, Math.floor(StripBytes / (width * 4)));
  for (let y = 0; y < height; y += strip) {
    const rows = Math.min(strip, height - y);
    const data = g.getImageData(0, y, width, rows).data;
    self.postMessage({ y, rows, data }, [data.buffer]);
  }
  self.postMessage({ done: true });
};
