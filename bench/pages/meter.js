// Counts the frames the page draws and puts them in the title once a second,
// with the page's own clock and its size in device pixels, so that a
// benchmark can read the frame rate from outside:
//   "ready WxH" at load, then "frames N ms T WxH".
const meter = {frames: 0, start: 0};
function meterSize() {
  const scale = devicePixelRatio || 1;
  return Math.round(innerWidth * scale) + "x" + Math.round(innerHeight * scale);
}
function meterFrame() { meter.frames += 1; }
addEventListener("load", () => {
  document.title = "ready " + meterSize();
  meter.start = performance.now();
  setInterval(() => {
    document.title = "frames " + meter.frames + " ms " + Math.round(performance.now() - meter.start) + " " + meterSize();
  }, 1000);
});
