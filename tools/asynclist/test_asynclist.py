"""The waiting-function analysis on a small module in binaryen's text form."""
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import asynclist  # noqa: E402

FUNCTIONS = ["parta::waits\\28int\\29", "std::lib\\28int\\29", "parta::quiet\\28int\\29"]


def module(shift, table_index_bump=0, number=7):
    """The fixture, its table SHIFT places on (with SHIFT parta_shift_ functions
    first). Index 1 + shift is parta::waits, 3 + shift parta::quiet."""
    shifts = " ".join("$parta_shift_%d" % i for i in range(shift))
    at = lambda i: i + shift + table_index_bump
    funcs = "".join(' (func $parta_shift_%d (result i32)\n  (i32.const %d)\n )\n' % (i, i) for i in range(shift))
    data = "".join("\\%02x" % b for b in at(1).to_bytes(4, "little")) + "\\07\\00\\00\\00"
    waits, lib, quiet = FUNCTIONS
    return f''' (type $i32_=>_none (func (param i32)))
 (import "env" "__asyncjs__wait" (func $wait (param i32)))
 (import "env" "invoke_vi" (func $invoke_vi (param i32 i32)))
 (elem (i32.const 1) {shifts} ${waits} ${lib} ${quiet})
 (data $.data (i32.const 1024) "{data}")
{funcs} (func $main (param $0 i32) (param $1 i32) (result i32)
  (call $parta::dispatch\\28int\\29
   (i32.const {number})
  )
  (call $std::lib\\28int\\29
   (i32.const 0)
  )
  (call $parta::invoker\\28\\29)
  (call $parta::quiet_invoker\\28\\29)
  (i32.const 0)
 )
 (func ${waits} (param $0 i32)
  (call $wait
   (local.get $0)
  )
 )
 (func ${quiet} (param $0 i32)
  (nop)
 )
 (func ${lib} (param $0 i32)
  (call_indirect (type $i32_=>_none)
   (local.get $0)
   (i32.load
    (local.get $0)
   )
  )
 )
 (func $parta::dispatch\\28int\\29 (param $0 i32)
  (call_indirect (type $i32_=>_none)
   (local.get $0)
   (i32.load
    (local.get $0)
   )
  )
 )
 (func $parta::invoker\\28\\29
  (call $invoke_vi
   (i32.const {at(1)})
   (i32.const 0)
  )
 )
 (func $parta::quiet_invoker\\28\\29
  (call $invoke_vi
   (i32.const {at(3)})
   (i32.const 0)
  )
 )
'''


def waiting(a, b):
    found, _ = asynclist.CallGraph(asynclist.Text(a), asynclist.Text(b)).waiting_functions()
    return {asynclist.unescape(f) for f in found}


class WaitingFunctions(unittest.TestCase):
    def test_paths_to_a_wait(self):
        found = waiting(module(0), module(2))
        for name in ["main", "parta::waits(int)", "parta::dispatch(int)", "parta::invoker()"]:
            self.assertIn(name, found)
        # An invoke of a function that never waits, and library code, whose
        # indirect calls reach library functions only.
        for name in ["parta::quiet(int)", "parta::quiet_invoker()", "std::lib(int)"]:
            self.assertNotIn(name, found)

    def test_doubts_stop_the_build(self):
        cases = {
            "no_shift": (module(0), module(0)),
            "table_moved": (module(0), module(2, table_index_bump=1)),
            "number_changed": (module(0), module(2, number=8)),
        }
        for name, (a, b) in cases.items():
            with self.subTest(name), self.assertRaises(asynclist.Doubt):
                waiting(a, b)


def rtti_module(stray=False):
    """Three type_info vtables (their destructors at table indexes 1 to 6), and
    the type_info of Host (no base), of Bad (derived from std::exception), of
    Call (a std::function holder of ours) and of std::exception; with stray,
    a word of other data that has a destructor's index."""
    kinds = asynclist.TYPE_INFOS
    table = " ".join("$__cxxabiv1::%s::~%s\\28\\29 $__cxxabiv1::%s::~%s\\28\\29.1" % (k, k, k, k) for k in kinds)
    words = {}
    vtable = {kind: 1024 + 16 * i for i, kind in enumerate(kinds)}  # address points
    for i, kind in enumerate(kinds):
        words[vtable[kind]], words[vtable[kind] + 4] = 2 * i + 1, 2 * i + 2
    strings = {2000: "N5parta4HostE", 2100: "N5parta3BadE", 2200: "St9exception",
               2300: "NSt3__210__function6__funcIZN5parta3RunEvE3$_0E", 2400: "NSt3__210__function6__baseIFvvEEE"}
    infos = {3000: ("__class_type_info", 2000, None), 3100: ("__si_class_type_info", 2100, 3200),
             3200: ("__class_type_info", 2200, None), 3300: ("__si_class_type_info", 2300, 3400),
             3400: ("__class_type_info", 2400, None)}
    for address, (kind, name, base) in infos.items():
        words[address], words[address + 4] = vtable[kind], name
        if base:
            words[address + 8] = base
    if stray:
        words[3600], words[3604] = 3, 999  # no function after it
    memory = bytearray(4096)
    for address, value in words.items():
        memory[address:address + 4] = value.to_bytes(4, "little")
    for address, text in strings.items():
        memory[address:address + len(text)] = text.encode()
    data = "".join("\\%02x" % b for b in memory[1024:])
    return " (elem (i32.const 1) %s)\n (data $.data (i32.const 1024) \"%s\")\n" % (table, data)


class ClassHierarchy(unittest.TestCase):
    def test_our_classes_with_library_bases(self):
        text = asynclist.Text(rtti_module())
        self.assertEqual(text.class_bases()["N5parta3BadE"], ["St9exception"])
        self.assertEqual(asynclist.library_bases(text), [("N5parta3BadE", "St9exception")])

    def test_a_word_of_other_data_is_no_vtable(self):
        text = asynclist.Text(rtti_module(stray=True))
        self.assertEqual(text.class_bases()["N5parta3BadE"], ["St9exception"])

    def test_exception_classes_pass_other_library_bases_do_not(self):
        allowed, refused = asynclist.exception_classes([
            ("N5parta3BadE", "St9exception"),
            ("N5parta8settings5ErrorE", "St16invalid_argument"),
            ("N5parta6StreamE", "St8ios_base"),
        ])
        self.assertEqual(allowed, {"parta::Bad", "parta::settings::Error"})
        self.assertEqual(refused, [("N5parta6StreamE", "St8ios_base")])


def linked_module(instrumented):
    """A linked module after ASYNCIFY: a wait, our caller of it, a thunk of
    the optimizer's shared body that calls it, and a library function that
    calls it. Those named in INSTRUMENTED read the state global."""
    names = {"caller": "parta::draw\\28\\29", "thunk": "parta::segment\\28\\29",
             "shared": "byn$mgfn-shared$parta::segment\\28\\29", "library": "std::lib\\28\\29"}
    body = {"caller": "  (call $wait\n   (i32.const 0)\n  )",
            "thunk": "  (call ${}\n   (i32.const 2)\n  )".format(names["shared"]),
            "shared": "  (call_indirect (type $t)\n   (local.get $0)\n  )\n  (call ${}\n  )".format(names["caller"]),
            "library": "  (call $invoke_v\n   (i32.const 1)\n  )"}
    funcs = "".join(" (func ${} (param $0 i32)\n{}{}\n )\n".format(
        names[k], "  (drop\n   (global.get $global$3)\n  )\n" if k in instrumented else "", body[k])
        for k in names)
    return (' (import "a" "b" (func $__asyncjs__wait (param i32)))\n'
            ' (import "a" "c" (func $invoke_v (param i32)))\n'
            ' (elem (i32.const 1) ${})\n'.format(names["caller"]) + funcs +
            " (func $asyncify_start_unwind (param $0 i32)\n  (global.set $global$3\n   (i32.const 1)\n  )\n )\n")


class LinkedModule(unittest.TestCase):
    LIST = ["parta::draw()", "parta::segment()", "byn$mgfn-shared$*"]

    def test_each_path_to_a_wait_must_be_instrumented(self):
        cases = {
            # std::lib invokes a waiting function left alone: the library
            # calls ours only in its own context, never a fault.
            "all": ({"caller", "thunk", "shared"}, []),
            "listed_left_alone": ({"thunk", "shared"}, ["parta::draw() is listed"]),
            "shared_body_left_alone": ({"caller", "thunk"}, ["byn$mgfn-shared$parta::segment() is listed",
                                                             "byn$mgfn-shared$parta::segment() is not instrumented"]),
        }
        for name, (instrumented, expected) in cases.items():
            with self.subTest(name):
                faults = asynclist.unlisted_waits(asynclist.Text(linked_module(instrumented)), self.LIST)
                self.assertEqual(len(faults), len(expected), faults)
                for fault, start in zip(faults, expected):
                    self.assertTrue(fault.startswith(start), fault)

    def test_a_thunk_left_out_of_the_list(self):
        faults = asynclist.unlisted_waits(asynclist.Text(linked_module({"caller", "shared"})),
                                          ["parta::draw()", "byn$mgfn-shared$*"])
        self.assertEqual(faults, ["parta::segment() is not instrumented and calls "
                                  "byn$mgfn-shared$parta::segment(), which may wait"])

    def test_names_dropped(self):
        def section(sid, payload):
            return bytes([sid, len(payload)]) + payload
        head = b"\0asm\1\0\0\0"
        names = section(0, b"\4name" + b"\1\2\3")
        other = section(0, b"\4note" + b"kept")
        code = section(10, b"\0")
        self.assertEqual(asynclist.without_names(head + code + names + other), head + code + other)
        self.assertEqual(asynclist.split_list("a(b, c),d<e, f>,g"), ["a(b, c)", "d<e, f>", "g"])


class ListEntries(unittest.TestCase):
    def test_entries_binaryen_reads_whole(self):
        cases = {
            "plain": ("parta::f(int, char)", "parta::f(int, char)"),
            "shift_operator": ("std::ostream::operator<<(int)", "std::ostream::operator**(int)"),
            "arrow_operator": ("parta::P::operator->() const", "parta::P::operator**() const"),
            "less_operator": ("bool operator<(parta::K, parta::K)", "bool operator*(parta::K, parta::K)"),
        }
        for name, (plain, entry) in cases.items():
            with self.subTest(name):
                self.assertEqual(asynclist.list_entry(plain.replace(" ", "\\20")), entry)

    def test_wildcards_binaryen_would_trip_on(self):
        self.assertTrue(asynclist.binaryen_match("a*c", "abc"))
        self.assertFalse(asynclist.binaryen_match("a*d", "abc"))
        # Binaryen 108 fails when a name ends just where a '*' stands.
        self.assertIsNone(asynclist.binaryen_match("ab*c", "ab"))


if __name__ == "__main__":
    unittest.main()
