; ---------------------------------------------------------------------------
; The animation player of Murava's tapes, for the 48K ZX Spectrum.
;
; The tape's CODE block holds the frames' changes and, above them, this player:
;
;     FramesStart .. $FCFF   the changes of every frame (the tape writer lays them
;                            so that they end just below CopyBlock)
;     $FD00 .. $FDFF         CopyBlock, 128 unrolled LDIs
;     $FE00 ..               the code and the player's variables
;     $FF58 .. $FFFF         the user-defined graphics, left alone
;
; BASIC has laid the checkerboard bitmap and calls Start by RANDOMIZE USR. The
; player then shows one frame after another in the attribute memory, timed by
; the 50 Hz frame interrupt in IM 1: HALT waits for it, the ROM's handler runs
; first (FRAMES counts on, the keyboard is scanned), and the change of a frame is
; written at once after it, while the top border is drawn, from the top row down.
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
; SPACE is read after every interrupt. When it is down the player returns to
; BASIC: IY and the alternate registers (HL' among them) were never touched, the
; interrupts are on in IM 1, and the stack is as BASIC left it.
; ---------------------------------------------------------------------------

; ROM, screen and system addresses
ATTRS           equ $5800       ; the attribute memory, 24 rows of 32 cells
UDG             equ $FF58       ; 65368, the user-defined graphics

; Keyboard
KEYPORT         equ $FE         ; the ULA port; A on the high address lines picks half-rows
SPACEROW        equ $7F         ; A15 low: the half-row SPACE, SYMBOL SHIFT, M, N, B

; Timing
TICKSPERSECOND  equ 50          ; frame interrupts a second

; End marks of a frame's runs (odd entries)
NextMark        equ $01
LoopMark        equ $03
LastMark        equ $05

                org $FD00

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
; Each run costs 89 T-states (93 when its skip crosses a 256-cell boundary) and
; 16 a byte. That is why the tape writer joins two runs when at most five cells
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
RunsDone:       ld a,c                  ; the end mark
                ret

; ---------------------------------------------------------------------------
; Start: the entry point, called by RANDOMIZE USR.
;   In:  the screen bitmap holds the checkerboard; FirstFrame, LoopStart and
;        FrameRate were set by the tape writer.
;   Out: returns when SPACE is pressed, to BASIC, with BC as the USR value.
;   Changes: AF, BC, DE, HL and the attribute memory. IX, IY and the alternate
;   registers are left alone.
; ---------------------------------------------------------------------------
Start:          ei                      ; BASIC runs with them on: make sure
                ld a,(FrameRate)
                neg
                add a,TICKSPERSECOND
                ld (Ticks),a            ; 50 - FrameRate: the first interrupt shows a frame
                ld hl,(FirstFrame)

; The main loop, once for every frame interrupt. HL = the next frame's runs.
Play:           halt                    ; wait for the interrupt; the ROM's handler runs first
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
                cp LoopMark
                jr nz,NotLooping
                ld hl,(LoopStart)       ; the last frame went back to the first: on to the second
NotLooping:     cp LastMark
                jr z,Hold
                jr Keys
NoFrame:        ld (Ticks),a
Keys:           call SpacePressed
                jr nc,Play
                ret                     ; back to BASIC

; The last frame of a single run stays on the screen until SPACE.
Hold:           call SpacePressed
                ret c                   ; back to BASIC
                halt
                jr Hold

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
PlayerEnd:

                if PlayerEnd > UDG
                .error "the player runs into the user-defined graphics"
                endif
                if CopyEnd != $FE00
                .error "CopyBlock must fill one 256-byte page"
                endif
