// The browser test's checks: each prints what it saw beside what it wanted
// when the two differ. wanted is a value (compared deeply), a RegExp (which
// the text seen must match) or a function (which must hold for it).
import { inspect, isDeepStrictEqual } from "node:util";

const shown = value => inspect(value, { depth: 4, maxArrayLength: 20, maxStringLength: 300, breakLength: Infinity });

// expect(seen, wanted, what), counting each failure with failed().
export function makeExpect(failed, prefix = "") {
  return (seen, wanted, what) => {
    const ok =
      wanted instanceof RegExp
        ? wanted.test(String(seen))
        : typeof wanted === "function"
          ? !!wanted(seen)
          : isDeepStrictEqual(seen, wanted);
    if (ok) {
      console.log(`ok    ${prefix}${what}`);
      return true;
    }
    failed();
    const want = typeof wanted === "function" ? `to hold ${wanted.toString()}` : shown(wanted);
    console.log(`FAIL  ${prefix}${what}: saw ${shown(seen)}, wanted ${want}`);
    return false;
  };
}
