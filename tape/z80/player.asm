; ---------------------------------------------------------------------------
; The animation player of Murava's tapes, for the 48K ZX Spectrum, and with
; BANKED = 1 for the 128K Spectrums (128, +2, +2A, +3, Pentagon), whose frames
; also fill the banks paged in at $C000.
;
; The tape's CODE block holds the frames' changes and, above them, this player
; (the 48K's addresses; the banked player's are $4000 lower, all below $C000):
;
;     FramesStart .. $F9F8   the changes of every frame (the tape writer lays them
;                            so that they end just below Origin)
;     $F9F9 .. $F9FB         Vector: where every frame interrupt lands in IM 2
;     $FA00 .. $FAFF         CopyBlock, 128 unrolled LDIs
;     $FB00 ..               the code and the player's variables
;     $FC00 .. $FD00         VectorTable, 257 bytes of $F9 that Start lays (not on tape)
;     $FF58 .. $FFFF         the user-defined graphics, left alone
;
; BASIC has laid the checkerboard bitmap and calls Start by RANDOMIZE USR. The
; player then shows one frame after another in the attribute memory, timed by
; the 50 Hz frame interrupt. It takes the interrupt in IM 2 with a handler of
; its own, so that nothing but a few pushes stands between the interrupt and
; the change of a frame: HALT waits for the interrupt, and the change is
; written at once after it, while the top border is drawn, from the top row
; down. The 257-byte table makes the handler's address $F9F9 whatever byte the
; data bus holds when the interrupt is taken.
;
; The changes of a frame are runs. A run is two bytes and its data:
;     skip      attribute cells to leave as they are, 0..255
;     entry     the low byte of CopyEnd - 2 * n, where n = 1..128 new bytes follow
;               (n = 128 gives 0); an odd entry is an end mark instead:
;                   NextMark   another frame follows
;                   LoopMark   the last frame of a loop: next comes the second frame
;                   LastMark   the last frame: it stays until SPACE
;     n bytes   the new attribute bytes
; The first frame is a change against whatever the screen holds, every cell.
;
; The frame rate. Ticks gains FrameRate at every interrupt; when it reaches 50 it
; loses 50 and the next frame goes in. The first interrupt after the start shows
; the first frame, and frame i (counting from 0) appears on interrupt
; ceil(50 * i / FrameRate): exactly FrameRate frames in every 50 interrupts, as
; evenly spread as whole interrupts allow (at 20 a second: 0, 3, 5, 8, 10, ...).
;
; SPACE is read after every interrupt. When it is down the player waits for it
; to be let go (so that BASIC does not take it as a key), puts back IM 1 and
; I = $3F as BASIC had them, and returns: IY and the alternate registers (HL'
; among them) were never touched, and the stack is as BASIC left it.
;
; The banks (BANKED = 1). The changes run on from the CODE block into banks 0,
; 1, 3, 4, 6 and 7 in turn, each paged in at $C000 (bank 0 only below the
; user-defined graphics). A frame's runs may go on in the next bank: a run with
; the end mark BankMark says so, and the player pages that bank in and reads on
; from $C000. The tape loads each bank's block with LoadBanks, called by BASIC
; before the player; it first checks that paging works and says so when it
; does not (a 48K). The player, its stack and its table stay below $C000; on
; SPACE the paging register and BANK_M are put back as BASIC had them.
; ---------------------------------------------------------------------------

; ROM, screen and system addresses
ATTRS           equ $5800       ; the attribute memory, 24 rows of 32 cells
FRAMES          equ $5C78       ; the ROM's frame counter, low two bytes
FLAGS           equ 1           ; IY + 1: BASIC's flags; bit 5 says "a new key"
ROMVECTOR       equ $3F         ; I as the ROM sets it
UDG             equ $FF58       ; 65368, the user-defined graphics

; Keyboard
KEYPORT         equ $FE         ; the ULA port; A on the high address lines picks half-rows
SPACEROW        equ $7F         ; A15 low: the half-row SPACE, SYMBOL SHIFT, M, N, B

; Timing
TICKSPERSECOND  equ 50          ; frame interrupts a second

; The 128's paging (BANKED = 1)
PAGEPORT        equ $7FFD       ; bits 0-2 the bank at $C000, 3 the shadow screen, 4 the ROM, 5 the lock
BANK_M          equ $5B5C       ; where 128 BASIC keeps what it last wrote to PAGEPORT
ROMBIT          equ $10         ; the ROM bit, kept as BASIC has it
BankTop         equ $C000       ; where every bank is paged in
LD_BYTES        equ $0556       ; the ROM's tape block loader: A = flag, IX = where, DE = how many, carry set
DATAFLAG        equ $FF         ; the flag of a data block
ReportR         equ $1A         ; "Tape loading error", the code after RST 8
ERROR_1         equ $08         ; RST 8: stop with the report that follows
PagingMark      equ $A5         ; written to bank 1 to see whether paging works

; End marks of a frame's runs (odd entries)
NextMark        equ $01
LoopMark        equ $03
LastMark        equ $05
BankMark        equ $07         ; the frame goes on in the next bank (BANKED = 1)

; The interrupt vector table and the page the handler's address is made of
                if BANKED
VectorTable     equ $BE00
VectorByte      equ $B9         ; every table byte; the handler sits at $B9B9
                else
VectorTable     equ $FC00
VectorByte      equ $F9         ; every table byte; the handler sits at $F9F9
                endif
CopyBlockStart  equ (VectorByte + 1) * 256  ; the page CopyBlock fills

                org VectorByte * 257

; ---------------------------------------------------------------------------
; Vector: the frame interrupt lands here (I = VectorTable / 256, table bytes VectorByte).
; ---------------------------------------------------------------------------
Origin:
Vector:         jp Interrupt            ; 10
                defs CopyBlockStart - $ ; up to the page CopyBlock fills

; ---------------------------------------------------------------------------
; CopyBlock: copies n bytes (HL) to (DE) when entered at CopyEnd - 2 * n, then
; falls into NextRun. 16 T-states a byte.
;   In:  HL = the new bytes, DE = where they go in the attribute memory.
;   Out: HL and DE n bytes on.  Changes: BC (LDI counts it down), the flags.
; ---------------------------------------------------------------------------
CopyBlock:
                rept 128
                ldi                     ; 16
                endm
CopyEnd:

; ---------------------------------------------------------------------------
; ApplyChanges: writes the runs of one frame into the attribute memory.
;   In:  HL = the frame's first run, DE = ATTRS.
;   Out: HL = the byte after the frame's end mark, A = the end mark.
;   Changes: AF, BC, DE, HL.
; Each run costs 89 T-states (88 when its skip crosses a 256-cell boundary: the
; JR NC not taken, 7, and INC D, 4, take one less than the jump) and 16 a byte. That is why the tape writer joins two runs when at most five cells
; lie between them: copying 5 unchanged bytes (80) is cheaper than a run.
; ---------------------------------------------------------------------------
ApplyChanges:
NextRun:                                ; CopyBlock falls into here
                ld a,(hl)               ; 7   skip
                inc hl                  ; 6
                add a,e                 ; 4
                ld e,a                  ; 4
                jr nc,SkipDone          ; 12  (7, and 4 for INC D, on a carry)
                inc d
SkipDone:       ld c,(hl)               ; 7   entry into CopyBlock, or an end mark
                inc hl                  ; 6
                bit 0,c                 ; 8
                jr nz,RunsDone          ; 7   odd: the frame ends
                ld b,CopyBlock / 256    ; 7   BC = CopyEnd - 2 * n
                push bc                 ; 11
                ret                     ; 10  into CopyBlock
RunsDone:       ld a,c                  ; 4   the end mark
                if BANKED
                cp BankMark             ; 7
                jr z,NextBank           ; 12
                endif
                ret

                if BANKED
; ---------------------------------------------------------------------------
; NextBank: the frame's runs go on at BankTop in the next bank of Banks.
;   In:  DE = where the next run's skip counts from.
;   Out: into NextRun with HL = BankTop.  Changes: AF, BC, HL.
; ---------------------------------------------------------------------------
NextBank:       ld a,(BankIndex)        ; 13
                inc a                   ; 4
                call PageBank           ; 17
                ld hl,BankTop           ; 10
                jp NextRun              ; 10

; ---------------------------------------------------------------------------
; PageBank: pages in entry A of Banks and notes it as BankIndex.
;   In:  A = 0..BankCount - 1.  Changes: AF, BC, HL.
; ---------------------------------------------------------------------------
PageBank:       ld (BankIndex),a        ; 13
                ld c,a                  ; 4
                ld b,0                  ; 7
                ld hl,Banks             ; 10
                add hl,bc               ; 11
                ld a,(hl)               ; 7
                                        ; on into PageIn

; ---------------------------------------------------------------------------
; PageIn: pages bank A in at BankTop, with BASIC's ROM, the normal screen and
; the port left unlocked, and notes the value in BANK_M as 128 BASIC does.
;   In:  A = the bank, 0..7.  Changes: AF, BC.
; ---------------------------------------------------------------------------
PageIn:         ld b,a                  ; 4
                ld a,(PageBase)         ; 13
                or b                    ; 4
                ld (BANK_M),a           ; 13
                ld bc,PAGEPORT          ; 10
                out (c),a               ; 12
                ret                     ; 10

; ---------------------------------------------------------------------------
; PutBackPaging: the paging register and BANK_M as BASIC had them.
;   Changes: AF, BC.
; ---------------------------------------------------------------------------
PutBackPaging:  ld a,(SavedBankM)
                ld (BANK_M),a
                ld bc,PAGEPORT
                out (c),a
                ret

; ---------------------------------------------------------------------------
; NotePaging: keeps BANK_M as BASIC has it, and its ROM bit for PageIn.
;   Changes: AF.
; ---------------------------------------------------------------------------
NotePaging:     ld a,(BANK_M)
                ld (SavedBankM),a
                and ROMBIT
                ld (PageBase),a
                ret

; ---------------------------------------------------------------------------
; LoadBanks: loads the blocks of the banks, each one by the ROM's LD-BYTES
; with its bank paged in at BankTop; called by BASIC (IF USR ...) after the
; CODE block and before the player.
;   In:  BankLengths set by the tape writer, 0 after the last bank used.
;   Out: BC = 0 when the banks are loaded; BC = 1 when paging does not work
;        (a 48K Spectrum) and nothing was loaded. A block that does not load
;        stops with report R. The paging as BASIC had it.
;   Changes: everything LD-BYTES changes; IY is left alone.
; ---------------------------------------------------------------------------
LoadBanks:      call NotePaging
                ld hl,BankTop           ; bank 1 holds PagingMark, bank 0 its complement:
                ld a,1                  ; on a 48K both are the same byte
                call PageIn
                ld (hl),PagingMark
                xor a
                call PageIn
                ld (hl),not PagingMark and $FF
                ld a,1
                call PageIn
                ld a,(hl)
                cp PagingMark
                call PutBackPaging
                ld bc,1
                ret nz                  ; no paging: BASIC says so
                ld a,1                  ; the first bank after the CODE block
LoadNext:       cp BankCount
                jr z,BanksLoaded
                call PageBank
                ld a,(BankIndex)
                add a,a
                ld c,a
                ld b,0
                ld hl,BankLengths - 2   ; entry 1's length comes first
                add hl,bc
                ld e,(hl)
                inc hl
                ld d,(hl)
                ld a,d
                or e
                jr z,BanksLoaded        ; no more banks hold changes
                ld ix,BankTop
                ld a,DATAFLAG
                scf                     ; LOAD, not VERIFY
                call LD_BYTES
                jr nc,BankFailed
                ld a,(BankIndex)
                inc a
                jr LoadNext
BanksLoaded:    call PutBackPaging
                ld bc,0
                ret
BankFailed:     call PutBackPaging
                rst ERROR_1
                defb ReportR
                endif

; ---------------------------------------------------------------------------
; Start: the entry point, called by RANDOMIZE USR.
;   In:  the screen bitmap holds the checkerboard; FirstFrame, LoopStart and
;        FrameRate were set by the tape writer; IY = ERR_NR as BASIC keeps it.
;   Out: returns when SPACE is pressed and let go, to BASIC, IM 1.
;   Changes: AF, BC, DE, HL and the attribute memory. IX, IY and the alternate
;   registers are left alone.
; ---------------------------------------------------------------------------
Start:          di
                ld hl,VectorTable       ; lay the table: 257 bytes of VectorByte
                ld (hl),VectorByte
                ld d,h
                ld e,l
                inc de
                ld bc,256
                ldir
                ld a,VectorTable / 256
                ld i,a
                im 2
                ld a,(FrameRate)
                neg
                add a,TICKSPERSECOND
                ld (Ticks),a            ; 50 - FrameRate: the first interrupt shows a frame
                if BANKED
                call NotePaging
                xor a                   ; the CODE block's changes first
                call PageBank
                endif
                ld hl,(FirstFrame)
                ei

; The main loop, once for every frame interrupt. HL = the next frame's runs.
Play:           halt                    ; wait for the interrupt
                ld a,(FrameRate)        ; 13
                ld c,a                  ; 4
                ld a,(Ticks)            ; 13
                add a,c                 ; 4
                cp TICKSPERSECOND       ; 7
                jr c,NoFrame            ; 7   not yet this interrupt
                sub TICKSPERSECOND      ; 7
                ld (Ticks),a            ; 13
                ld de,ATTRS             ; 10
                call ApplyChanges       ; 17
FrameShown:                             ; the frame is on the screen (tests stop here)
                cp LoopMark
                jr nz,NotLooping
                if BANKED
                ld a,(LoopBank)         ; the bank the second frame starts in
                call PageBank
                ld a,LoopMark
                endif
                ld hl,(LoopStart)       ; the last frame went back to the first: on to the second
NotLooping:     cp LastMark
                jr z,Hold
                jr Keys
NoFrame:        ld (Ticks),a
Keys:           call SpacePressed
                jr nc,Play
                jr Finish

; The last frame of a single run stays on the screen until SPACE.
Hold:           call SpacePressed
                jr c,Finish
                halt
                jr Hold

; SPACE is down: wait, an interrupt at a time, until it is let go, then give
; BASIC back its interrupts and return.
Finish:         halt
                call SpacePressed
                jr c,Finish
                di
                if BANKED
                call PutBackPaging
                endif
                ld a,ROMVECTOR
                ld i,a
                im 1
                res 5,(iy+FLAGS)        ; no key waiting for BASIC
                ei
                ret                     ; back to BASIC

; ---------------------------------------------------------------------------
; Interrupt: the frame interrupt's handler. It keeps the ROM's frame counter
; going, as the ROM's own handler would, and nothing more: the main loop,
; woken from its HALT, does the work.
; ---------------------------------------------------------------------------
Interrupt:      push hl                 ; 11
                ld hl,(FRAMES)          ; 16
                inc hl                  ; 6
                ld (FRAMES),hl          ; 16
                pop hl                  ; 10
                ei                      ; 4
                reti                    ; 14

; ---------------------------------------------------------------------------
; SpacePressed: reads the SPACE key.
;   Out: carry set when SPACE is down.
;   Changes: AF.
; ---------------------------------------------------------------------------
SpacePressed:   ld a,SPACEROW           ; 7
                in a,(KEYPORT)          ; 11  a key that is down reads 0
                cpl                     ; 4
                rra                     ; 4   bit 0, SPACE, into the carry
                ret                     ; 10

; ---------------------------------------------------------------------------
; The player's variables. The tape writer sets the first three.
; ---------------------------------------------------------------------------
FirstFrame:     defw 0                  ; the first frame's runs
LoopStart:      defw 0                  ; the second frame's runs, where a loop goes on
FrameRate:      defb 10                 ; frames a second, 1..50
Ticks:          defb 0                  ; the rate accumulator, 0..49
                if BANKED
LoopBank:       defb 0                  ; set by the tape writer: the entry of Banks LoopStart is in
BankLengths:    defw 0, 0, 0, 0, 0, 0   ; set by the tape writer: the bytes of entries 1.. of Banks
; Where the changes are, in order: the CODE block (bank 0 stays paged in, as
; BASIC has it), then the banks.
Banks:          defb 0, 0, 1, 3, 4, 6, 7
BankCount       equ $ - Banks
BankIndex:      defb 0                  ; the entry of Banks paged in
PageBase:       defb 0                  ; BANK_M's ROM bit
SavedBankM:     defb 0                  ; BANK_M as BASIC had it
                endif
PlayerEnd:

                if PlayerEnd > VectorTable
                .error "the player runs into its interrupt table"
                endif
                if CopyBlock != CopyBlockStart or CopyBlock mod 256
                .error "CopyBlock must fill one 256-byte page"
                endif
                if Vector != VectorByte * 257
                .error "the interrupt lands on Vector"
                endif
