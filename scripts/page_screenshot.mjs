// The page in headless Chromium with a picture opened, as a PNG of its window:
//   node scripts/page_screenshot.mjs SITE PICTURE.mrv OUT.png
import { chromium } from 'playwright-core';
import { serve } from '../web/serve.mjs';

const [site, picture, out] = process.argv.slice(2);
const server = await serve(site, 0);
const browser = await chromium.launch({ executablePath: process.env.MURAVA_CHROMIUM || '/usr/bin/chromium',
  args: ['--no-sandbox', '--disable-gpu', '--disable-dev-shm-usage'] });
try {
  const page = await browser.newPage({ viewport: { width: 640, height: 503 } });
  await page.goto(`http://127.0.0.1:${server.address().port}/`);
  await page.waitForSelector('body[data-ready=true]', { state: 'attached' });
  await page.getByRole('menuitem', { name: 'File', exact: true }).click();
  const [chooser] = await Promise.all([page.waitForEvent('filechooser'),
    page.getByRole('menu', { name: 'File' }).getByLabel('Open', { exact: true }).click()]);
  await chooser.setFiles(picture);
  await page.mouse.move(639, 500);
  await page.waitForTimeout(300);
  await page.locator('#window').screenshot({ path: out });
} finally {
  await browser.close();
  server.close();
}
