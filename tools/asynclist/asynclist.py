#!/usr/bin/env python3
"""Which functions of the page's module may be on the stack when it waits.

    asynclist.py PROBE.wasm SHIFTED.wasm LIST
    asynclist.py --check MODULE.wasm LIST

PROBE.wasm is the module linked without ASYNCIFY, with its function names
(--profiling-funcs) and without the binaryen optimizer; SHIFTED.wasm is the
same link with an object of SHIFT address-taken functions first, so that it
holds the same code with every function's table index raised by SHIFT.
LIST receives the functions from which a waiting import can be reached,
separated by commas: what ASYNCIFY instruments (-sASYNCIFY_ONLY) instead of
every function that makes an indirect call.

The call graph is read from the modules' text form (binaryen's wasm-dis):
  - direct calls;
  - an invoke_SIG import (a call through the JS exception trampoline, the
    table index first) or its legalfunc$ wrapper with a constant index calls
    that function, with any other index every address-taken function of SIG
    less that index;
  - an indirect call reaches every address-taken function of its signature.
A function's address is taken where its table index appears in data or in
code other than as an invoke's index. A constant is a table index, not a
number that happens to be equal to one, when it is SHIFT larger in
SHIFTED.wasm: comparing the two modules tells them apart exactly.
A waiting import is one of ASYNCIFY's: __asyncjs__* (EM_ASYNC_JS) and
Emscripten's own sleeping imports.

One rule of C++ narrows the indirect calls: the standard library's own code
(a function whose name holds no parta type) calls our code only through the
type-erased holders it instantiates with our types, std::function and
shared_ptr's control blocks, whose dispatch is counted as ours; no class of
ours derives from a library class (checked in the module's RTTI). So an
indirect call in library code reaches library functions only. An
address-taken library template that holds one of our types but is none of
those holders stops the build: the rule would need a look. Otherwise the
list can hold too much (a path the program never takes), never too little;
any doubt about the input stops the build.

The optimizer of the page's link runs before ASYNCIFY and renames or makes
functions (inlined ones vanish; at -Oz, functions alike but for constants
become thunks of one shared body, byn$mgfn-shared$...). --check reads the
linked module itself, with its names: every function a list entry matches
must be instrumented, and no function of ours or of the optimizer left
alone may call one that may wait (listed, a waiting import, or one of the
optimizer's that calls such), directly or through an invoke of a constant
index. It then drops the module's names; a failed check removes the module.
"""
import os
import re
import subprocess
import sys

# Emscripten's default asynchronous imports; EM_ASYNC_JS makes __asyncjs__*.
WAITING_IMPORTS = re.compile(
    r"^env\.(__asyncjs__.*|emscripten_sleep|emscripten_wget|emscripten_wget_data|"
    r"emscripten_idb_.*|SDL_Delay|emscripten_scan_registers|emscripten_lazy_load_code|"
    r"emscripten_fiber_swap|__wasi_fd_sync|_emval_await|_dlopen_js)$|"
    r"^wasi_snapshot_preview1\.fd_sync$")
# Made after the link by Emscripten: the JS trampolines of signatures with
# 64-bit values call into the table through these. Made by binaryen's
# optimizer before ASYNCIFY runs: at -Oz, functions alike but for constants
# (a call's table index among them) become thunks of one shared body, which
# is on the stack whenever one of them is.
ALWAYS = ["dynCall_*", "legalstub$dynCall_*", "byn$mgfn-shared$*"]
SHIFT_PREFIX = "parta_shift_"
# Library code that calls ours through what it holds: std::function's and
# shared_ptr's dispatch, and whatever handles a std::function; static
# destructors and exit handlers; the JS trampolines' wrappers; main. Each
# runs in its caller's context (see waiting_functions).
BRIDGES = re.compile(r"^(std::__2::__function::|std::__2::__shared_count::|std::__2::__shared_weak_count::|"
                     r"__cxx_global_array_dtor|__funcs_on_exit$|exit$|legalfunc\$|main$|__original_main$|"
                     r"__main_argc_argv$|__main_void$)")
# A function of the library or of ours, after any return type.
LIBRARY_NAME = re.compile(r"^(?:[\w()]+ )?std::")
OUR_NAME = re.compile(r"^(?:[\w()]+ )?parta::")
# The library bases that our classes may derive from: the holders'.
HOLDER_BASES = re.compile(r"^NSt3__2(10__function6__base|19__shared_weak_count|14__shared_count)")
# The library's exception types. An exception class of ours on one of them is
# called by the library only through its destructor and what(): allowed when
# none of the class's own functions can wait (checked after the call graph).
EXCEPTION_BASES = re.compile(r"^St(9exception|11logic_error|16invalid_argument|12out_of_range|"
                             r"12length_error|12domain_error|13runtime_error|11range_error|"
                             r"14overflow_error|15underflow_error)$")
# The kinds of type_info of a class: none, one or several bases.
TYPE_INFOS = ("__class_type_info", "__si_class_type_info", "__vmi_class_type_info")
# The library templates holding our types that the bridges call.
HOLDERS = re.compile(r"^(std::__2::__function::|std::__2::__shared_ptr_emplace<|"
                     r"std::__2::__shared_ptr_pointer<|std::__2::__variant_detail::)")

NAME = r"\$((?:[^\s()\\]|\\[0-9a-fA-F]{2}|\\.)+)"
FUNC = re.compile(r"^ \(func " + NAME + r"(.*)$")
IMPORT = re.compile(r'^ \(import "([^"]+)" "([^"]+)" \(func ' + NAME + r"(.*)\)\)$")
TYPE = re.compile(r"^ \(type " + NAME + r" \(func(.*)\)\)$")
CALL = re.compile(r"\((?:return_)?call " + NAME)
CALL_INDIRECT = re.compile(r"\((?:return_)?call_indirect(?: \$\S+)? \(type " + NAME + r"\)")
CONST = re.compile(r"\(i32\.const (-?\d+)\)")
ELEM = re.compile(r"^ \(elem (?:\$\S+ )?\(i32\.const (\d+)\)")
ELEM_NAME = re.compile(r"\s" + NAME)
DATA = re.compile(r'^ \(data (?:\$\S+ )?\(i32\.const (\d+)\) "(.*)"\)$')
ESCAPE = re.compile(r"\\([0-9a-fA-F]{2}|.)")
SIMPLE_ESCAPES = {"t": 9, "n": 10, "r": 13, '"': 34, "'": 39, "\\": 92}
# Binaryen splits the list at commas and joins the pieces again inside
# brackets, so an operator's own angle brackets (operator<<, operator->)
# would unbalance a name: they become the wildcard '*'.
OPERATOR = re.compile(r"operator(<=>|<<=|>>=|->\*|<<|>>|<=|>=|->|<|>)")


def kind(name):
    """'ours' (a parta type in the name), 'bridge' or 'library'."""
    name = unescape(name)
    if BRIDGES.match(name) or ("std::__2::function<" in name and not OUR_NAME.match(name)):
        return "bridge"
    return "ours" if "parta" in name else "library"


class Doubt(Exception):
    pass


def unescape(name):
    return re.sub(r"\\([0-9a-fA-F]{2})", lambda m: chr(int(m.group(1), 16)), name)


def data_bytes(text):
    out, i = bytearray(), 0
    for m in ESCAPE.finditer(text):
        out += text[i:m.start()].encode("utf-8")
        e = m.group(1)
        out.append(int(e, 16) if len(e) == 2 else SIMPLE_ESCAPES[e])
        i = m.end()
    out += text[i:].encode("utf-8")
    return bytes(out)


def signature(text):
    """'(param $0 i32) (param $1 f64) (result i32)' or '(param i32 f64)' -> 'i32,f64>i32'."""
    params, results = [], []
    for kind, body in re.findall(r"\((param|result)((?: [^()]+?)?)\)", text):
        words = [w for w in body.split() if not w.startswith("$")]
        (params if kind == "param" else results).extend(words)
    return ",".join(params) + ">" + ",".join(results)


def without_index(sig):
    params, results = sig.split(">")
    return ",".join(params.split(",")[1:]) + ">" + results


class Text:
    """One module's text: types, imports, functions' lines, table, data."""

    def __init__(self, wat):
        self.types, self.imports, self.sig_of, self.body = {}, {}, {}, {}
        self.table, self.data = {}, []
        current = None
        for line in wat.splitlines():
            if line.startswith(" (func "):
                m = FUNC.match(line)
                current = m.group(1)
                header = m.group(2)
                if "(local " in header:
                    header = header[:header.find("(local ")]
                self.sig_of[current] = signature(header)
                self.body[current] = []
                continue
            if line.startswith(" ("):
                current = None
                m = TYPE.match(line)
                if m:
                    self.types[m.group(1)] = signature(m.group(2))
                m = IMPORT.match(line)
                if m:
                    self.imports[m.group(3)] = m.group(1) + "." + m.group(2)
                    self.sig_of[m.group(3)] = signature(m.group(4))
                m = ELEM.match(line)
                if m:
                    base = int(m.group(1))
                    for i, n in enumerate(ELEM_NAME.finditer(line[m.end():])):
                        self.table[base + i] = n.group(1)
                m = DATA.match(line)
                if m:
                    self.data.append((int(m.group(1)), data_bytes(m.group(2))))
                continue
            if current is not None:
                self.body[current].append(line)

    def word(self, address):
        for base, data in self.data:
            if base <= address and address + 4 <= base + len(data):
                return int.from_bytes(data[address - base:address - base + 4], "little")
        return None

    def c_string(self, address):
        for base, data in self.data:
            if base <= address < base + len(data):
                end = data.find(b"\0", address - base)
                return data[address - base:end].decode("latin-1") if end >= 0 else None
        return None

    def class_bases(self):
        """{class's mangled name: its bases' names}, read from the type_info
        objects in the data: each starts with the address point of its kind's
        vtable (the slot of its complete destructor), then the name."""
        index_of = {unescape(name): index for index, name in self.table.items()}
        words = [(base + off, int.from_bytes(data[off:off + 4], "little"))
                 for base, data in self.data for off in range((-base) % 4, len(data) - 3, 4)]
        kinds = {}
        for kind in TYPE_INFOS:
            destructor = index_of.get("__cxxabiv1::%s::~%s()" % (kind, kind))
            # A vtable's slot is followed by another function of the table;
            # a word of other data may have the destructor's number by chance.
            slots = [address for address, value in words
                     if value == destructor and self.word(address + 4) in self.table]
            if destructor is None or len(slots) != 1:
                raise Doubt("cannot find the vtable of %s" % kind)
            # The deleting destructor follows the complete one, of one name.
            kinds[kind] = {slots[0], slots[0] - 4}
        infos = {}
        for address, value in words:
            for kind, points in kinds.items():
                if value in points:
                    infos[address] = kind
        names = {address: self.c_string(self.word(address + 4) or 0) for address in infos}
        classes = {}
        for address, kind in infos.items():
            if kind == "__si_class_type_info":
                bases = [self.word(address + 8)]
            elif kind == "__vmi_class_type_info":
                bases = [self.word(address + 16 + 8 * i) for i in range(self.word(address + 12) or 0)]
            else:
                bases = []
            if names[address]:
                classes[names[address]] = [names.get(b) for b in bases]
        return classes

    def invoke_like(self, name):
        full = self.imports.get(name, "")
        return full.startswith("env.invoke_") or name.startswith("legalfunc$invoke_")


def function_pointers(a_line, b_line, shift, table):
    """The constants of a line that are table indexes: those SHIFT larger in
    the shifted module; every other constant must be the same in both."""
    a_consts = [int(c) for c in CONST.findall(a_line)]
    b_consts = [int(c) for c in CONST.findall(b_line)]
    if CONST.sub("", a_line) != CONST.sub("", b_line) or len(a_consts) != len(b_consts):
        raise Doubt("the probes differ in a line other than by constants:\n  %s\n  %s" % (a_line, b_line))
    pointers = []
    for a, b in zip(a_consts, b_consts):
        if a == b:
            pointers.append(None)
        elif b == a + shift and a in table:
            pointers.append(a)
        else:
            raise Doubt("a constant differs between the probes by other than the shift: %s" % a_line)
    return pointers


class CallGraph:
    def __init__(self, a, b):
        names = [n for n in b.table.values() if n.startswith(SHIFT_PREFIX)]
        shift = len(names)
        if shift == 0:
            raise Doubt("the shifted probe has no %s functions" % SHIFT_PREFIX)
        for index, name in a.table.items():
            if b.table.get(index + shift) != name:
                raise Doubt("the shifted probe's table is not the probe's, %d places on" % shift)
        if set(a.body) != {n for n in b.body if not n.startswith(SHIFT_PREFIX)}:
            raise Doubt("the probes define different functions")
        self.a = a
        self.direct, self.indirect, self.invokes = {}, {}, {}
        self.taken = set()
        for f, lines in a.body.items():
            other = b.body[f]
            if len(lines) != len(other):
                raise Doubt("the probes differ in the code of %s" % unescape(f))
            direct, indirect, invokes = set(), set(), []
            pending = None
            for a_line, b_line in zip(lines, other):
                pointers = function_pointers(a_line, b_line, shift, a.table)
                if pending is not None:
                    # The invoke's first operand: its target.
                    if a_line.strip().startswith("(i32.const") and pointers and pointers[0] is not None:
                        invokes.append((pending, a.table[pointers.pop(0)]))
                    else:
                        invokes.append((pending, None))
                    pending = None
                self.taken.update(p for p in pointers if p is not None)
                for m in CALL_INDIRECT.finditer(a_line):
                    indirect.add(a.types[m.group(1)])
                for m in CALL.finditer(a_line):
                    callee = m.group(1)
                    if a.invoke_like(callee):
                        if a_line.rstrip().endswith(m.group(0)):
                            pending = callee
                        else:
                            invokes.append((callee, None))
                        # A wrapper is on the stack only with the target its
                        # caller names: see waiting_functions.
                        if callee.startswith("legalfunc$"):
                            continue
                    direct.add(callee)
            if pending is not None:
                invokes.append((pending, None))
            self.direct[f], self.indirect[f], self.invokes[f] = direct, indirect, invokes
        a_data = {base: data for base, data in a.data}
        b_data = {base: data for base, data in b.data}
        if set(a_data) != set(b_data):
            raise Doubt("the probes' data segments differ")
        for base, data in a_data.items():
            other = b_data[base]
            if len(data) != len(other):
                raise Doubt("the probes' data segments differ")
            for off in range(len(data)):
                if data[off] == other[off]:
                    continue
                start = off - (base + off) % 4
                x = int.from_bytes(data[start:start + 4], "little")
                y = int.from_bytes(other[start:start + 4], "little")
                if y != x + shift or x not in a.table:
                    raise Doubt("the probes' data differ at %d by other than the shift" % (base + off))
                self.taken.add(x)

    def waiting_functions(self):
        """Nodes are (function, context): in the library context an indirect
        call reaches library functions only. Ours run in our context and
        library functions in the library context whoever calls them; a
        bridge runs in its caller's."""
        a = self.a
        kinds = {f: kind(f) for f in list(a.body) + list(a.imports)}
        by_sig = {}
        for index in self.taken:
            name = a.table[index]
            plain = unescape(name)
            if "parta" in plain and LIBRARY_NAME.match(plain) and not HOLDERS.match(LIBRARY_NAME.sub("std::", plain)):
                raise Doubt("library code may call %s: which of its callers are ours?" % plain)
            by_sig.setdefault(a.sig_of.get(name), set()).add(name)

        def context_of(callee, caller_context):
            k = kinds.get(callee, "library")
            return caller_context if k == "bridge" else ("ours" if k == "ours" else "library")

        callers = {}
        for f in self.direct:
            for context in ("ours", "library"):
                if kinds[f] != "bridge" and context != context_of(f, context):
                    continue
                node = (f, context)

                def reach(sig):
                    targets = by_sig.get(sig, set())
                    return targets if context == "ours" else {t for t in targets if kinds[t] == "library"}

                callees = set(self.direct[f])
                for s in self.indirect[f]:
                    callees |= reach(s)
                for invoke, target in self.invokes[f]:
                    callees |= {target} if target else reach(without_index(a.sig_of[invoke]))
                for c in callees:
                    callers.setdefault((c, context_of(c, context)), set()).add(node)
        waiting = {name for name, full in a.imports.items() if WAITING_IMPORTS.match(full)}
        todo = [(w, c) for w in waiting for c in ("ours", "library")]
        found_nodes = set()
        while todo:
            n = todo.pop()
            for caller in callers.get(n, ()):
                if caller not in found_nodes:
                    found_nodes.add(caller)
                    todo.append(caller)
        found = {f for f, _ in found_nodes if f not in a.imports}
        for f in self.direct:
            for invoke, target in self.invokes[f]:
                if invoke.startswith("legalfunc$") and (target in found or target is None):
                    found.add(invoke)
        return found, waiting


def library_bases(text):
    """(class, base) for each class of ours with a library base other than
    a holder's (mangled names)."""
    return [(name, base) for name, bases in text.class_bases().items() if "5parta" in name
            for base in bases if not ("5parta" in (base or "") or HOLDER_BASES.match(base or ""))]


def plain_class_name(mangled):
    """parta::SettingsError of N5parta13SettingsErrorE; None for other forms."""
    m = re.fullmatch(r"N((?:\d+[A-Za-z_]\w*)+)E", mangled)
    if not m:
        return None
    parts, rest = [], m.group(1)
    while rest:
        n = re.match(r"\d+", rest).group(0)
        parts.append(rest[len(n):len(n) + int(n)])
        rest = rest[len(n) + int(n):]
    return "::".join(parts)


def exception_classes(pairs):
    """The plain names of the classes whose only library bases are exception
    types; the rest of the pairs stay refused."""
    refused, allowed = [], set()
    for name, base in pairs:
        plain = plain_class_name(name)
        if plain and EXCEPTION_BASES.match(base or ""):
            allowed.add(plain)
        else:
            refused.append((name, base))
    return allowed, refused


def list_entry(name):
    return OPERATOR.sub(lambda m: "operator" + "*" * len(m.group(1)), unescape(name))


def binaryen_match(pattern, value):
    """Binaryen's wildcard match; None where binaryen 108 would fail on it
    (a '*' after at least one character, met at the very end of the name)."""
    for i, ch in enumerate(pattern):
        if ch == "*":
            first = binaryen_match(pattern[i + 1:], value[i:])
            if first:
                return True
            if len(value) == 0:
                return first
            if i + 1 > len(value):
                return None
            second = binaryen_match(pattern[i:], value[i + 1:])
            return None if first is None or second is None else second
        if i >= len(value) or ch != value[i]:
            return False
    return len(value) == len(pattern)


def asyncify_state(text):
    """The global ASYNCIFY keeps its state in: the first that
    asyncify_start_unwind sets (to 1, unwinding)."""
    for line in text.body.get("asyncify_start_unwind", []):
        m = re.search(r"\(global\.set (\$\S+)$", line.strip())
        if m:
            return "(global.get " + m.group(1)
    raise Doubt("the module has no asyncify_start_unwind")


def calls_of(text, lines):
    """The functions and imports a body calls: directly, or through an
    invoke of a constant index (its target)."""
    callees, pending = set(), None
    for line in lines:
        if pending is not None:
            m = CONST.match(line.strip())
            if m and int(m.group(1)) in text.table:
                callees.add(text.table[int(m.group(1))])
            pending = None
        for m in CALL.finditer(line):
            callee = m.group(1)
            if text.invoke_like(callee) or callee.startswith("invoke_"):
                if line.rstrip().endswith(m.group(0)):
                    pending = callee
            else:
                callees.add(callee)
    return callees


def unlisted_waits(text, entries):
    """What the linked module lacks: functions that match a list entry but
    were not instrumented (a name binaryen did not match), and functions
    left alone that call one that may wait (listed by name, a waiting
    import, or one the optimizer made that calls such). Library functions
    may do so: they call ours only from the library's own context. Ours and
    the optimizer's own functions (byn$...) may not, whatever made them."""
    state = asyncify_state(text)
    done = {f for f, lines in text.body.items() if any(state + ")" in line for line in lines)}
    plain = {f: unescape(f) for f in text.body}
    exact = {e for e in entries if "*" not in e}
    patterns = [e for e in entries if "*" in e]
    faults = []
    for f, name in plain.items():
        entry = list_entry(f)
        if f not in done and (entry in exact or any(binaryen_match(p, entry) for p in patterns)):
            faults.append("%s is listed but was not instrumented" % name)
    calls = {f: calls_of(text, lines) for f, lines in text.body.items()}
    may_wait = {n for n in text.imports if WAITING_IMPORTS.match("env." + n)}
    may_wait |= {f for f in text.body if list_entry(f) in exact}
    made = [f for f in text.body if plain[f].startswith("byn$")]
    grown = True
    while grown:
        grown = False
        for f in made:
            if f not in may_wait and calls[f] & may_wait:
                may_wait.add(f)
                grown = True
    for f in text.body:
        if f in done or (kind(f) == "library" and not plain[f].startswith("byn$")):
            continue
        for callee in sorted(calls[f] & may_wait):
            faults.append("%s is not instrumented and calls %s, which may wait" % (plain[f], unescape(callee)))
    return sorted(set(faults))


def without_names(wasm):
    """The module less its name section (kept for the check alone)."""
    def leb(at):
        value = shift = 0
        while True:
            byte = wasm[at]
            at += 1
            value |= (byte & 0x7F) << shift
            shift += 7
            if byte < 0x80:
                return value, at
    out, at = bytearray(wasm[:8]), 8
    while at < len(wasm):
        size, start = leb(at + 1)
        end = start + size
        if wasm[at] == 0:
            length, name_at = leb(start)
            if wasm[name_at:name_at + length] == b"name":
                at = end
                continue
        out += wasm[at:end]
        at = end
    return bytes(out)


def check(module, list_file):
    """asynclist.py --check MODULE LIST: the linked module (with its names)
    against the list it was linked with; then its names are dropped."""
    with open(list_file, encoding="utf-8") as f:
        entries = [e for e in split_list(f.read().strip())]
    try:
        faults = unlisted_waits(Text(text_of(module)), entries)
    except Doubt as doubt:
        faults = [str(doubt)]
    if faults:
        # No page that may trap is left to serve, and the next build links anew.
        for made in (module, os.path.splitext(module)[0] + ".js"):
            if os.path.exists(made):
                os.remove(made)
        sys.exit("asynclist.py: the linked module may wait where it cannot:\n  " + "\n  ".join(faults))
    with open(module, "rb") as f:
        wasm = f.read()
    with open(module, "wb") as f:
        f.write(without_names(wasm))
    print("asyncify: every function of the module that may wait is instrumented")


def split_list(text):
    """The list's entries, as binaryen reads them: split at commas, rejoined
    inside brackets."""
    entries, depth, current = [], 0, ""
    for ch in text:
        if ch == "," and depth == 0:
            entries.append(current)
            current = ""
            continue
        depth += {"(": 1, "<": 1, "[": 1, ")": -1, ">": -1, "]": -1}.get(ch, 0)
        current += ch
    if current:
        entries.append(current)
    return entries


def text_of(wasm):
    # WASM_DIS: binaryen's disassembler, as the build found it.
    tool = os.environ.get("WASM_DIS", "wasm-dis")
    return subprocess.run([tool, wasm], check=True, capture_output=True, text=True).stdout


def main():
    if len(sys.argv) == 4 and sys.argv[1] == "--check":
        return check(sys.argv[2], sys.argv[3])
    if len(sys.argv) != 4:
        sys.exit("usage: asynclist.py PROBE.wasm SHIFTED.wasm LIST | --check MODULE.wasm LIST")
    try:
        a, b = Text(text_of(sys.argv[1])), Text(text_of(sys.argv[2]))
        if "main" not in a.body:
            raise Doubt("%s has no named functions (link it with --profiling-funcs)" % sys.argv[1])
        exceptions, refused = exception_classes(library_bases(a))
        for name, base in refused:
            raise Doubt("our class %s derives from the library's %s" % (name, base))
        graph = CallGraph(a, b)
        found, waiting = graph.waiting_functions()
        if not waiting or "main" not in found:
            raise Doubt("no path from main to a waiting import")
        for f in found:
            if any(unescape(f).startswith(plain + "::") for plain in exceptions):
                raise Doubt("%s may wait, and the library calls it" % unescape(f))
        entries = sorted({list_entry(f) for f in found} | set(ALWAYS))
        names = [unescape(f) for f in a.body]
        for entry in entries:
            if "*" in entry and any(binaryen_match(entry, n) is None for n in names):
                raise Doubt("binaryen cannot match %r" % entry)
    except Doubt as doubt:
        sys.exit("asynclist.py: %s" % doubt)
    with open(sys.argv[3], "w", encoding="utf-8") as out:
        out.write(",".join(entries))
    print("asyncify: %d of %d functions may wait" % (len(found), len(a.body)))


if __name__ == "__main__":
    main()
